#include "ui/PlainText.h"

#include <QInputDialog>
#include <QLabel>

namespace quillbury::ui {

QLabel* NewLabel(QWidget* parent, const QString& text) {
  auto* label = new QLabel(parent);
  // The format first: a text set before it would already have been read as markup.
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  return label;
}

PlainMessageBox::PlainMessageBox(Icon icon, const QString& title, const QString& text,
                                 StandardButtons buttons, QWidget* parent)
    : QMessageBox(icon, TitleText(title), QString(), buttons, parent) {
  setTextFormat(Qt::PlainText);
  setText(text);
}

void SetPromptText(QInputDialog& dialog, const QString& text) {
  // The dialog makes its label on the first call; it takes the text only once it is plain.
  dialog.setLabelText(QString());
  for (QLabel* label : dialog.findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
  dialog.setLabelText(text);
}

QString ToolTipText(const QString& text) {
  if (text.isEmpty()) return {};  // no tooltip at all
  // Marked as rich text on purpose, so the escaped text shows as written whatever it holds.
  QString escaped = text.toHtmlEscaped();
  escaped.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
  return QStringLiteral("<qt>") + escaped + QStringLiteral("</qt>");
}

QString MenuText(const QString& text) {
  QString shown = text;
  return shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString ChartText(const QString& text) { return text.toHtmlEscaped(); }

QString TitleText(const QString& text) {
  QString shown = text;
  return shown.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

}  // namespace quillbury::ui
