#pragma once

#include <QMessageBox>
#include <QString>

QT_BEGIN_NAMESPACE
class QInputDialog;
class QLabel;
class QWidget;
QT_END_NAMESPACE

namespace quillbury::ui {

// Text from outside the program (player names typed, loaded or sent by another program, company
// names, language files, file names, error details) is shown as written. Left to itself, Qt takes
// a label's or a message box's text for markup when it looks like some, lays it out and loads
// the pictures it names: a name in a mailed file could freeze the game. Every label and message
// box of the window is made here, and a check of the sources keeps it so.

// A label that shows its text as written.
QLabel* NewLabel(QWidget* parent, const QString& text = QString());

// A message box whose text and title are shown as written.
class PlainMessageBox : public QMessageBox {
  Q_OBJECT

 public:
  PlainMessageBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons,
                  QWidget* parent);
};

// Sets the prompt of a one-line input dialog, shown as written.
void SetPromptText(QInputDialog& dialog, const QString& text);

// A tooltip that shows the text as written; Qt would take a tooltip for markup when it looks
// like some.
QString ToolTipText(const QString& text);

// Outside text for a menu item or a button, where '&' would mark the next letter as a shortcut.
QString MenuText(const QString& text);

// Outside text for a chart's legend or axis, which Qt Charts always lays out as markup.
QString ChartText(const QString& text);

// Outside text for a window title, where "[*]" would stand for the unsaved-changes mark.
QString TitleText(const QString& text);

}  // namespace quillbury::ui
