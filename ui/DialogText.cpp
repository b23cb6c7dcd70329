/*
 * Dialog texts read from a language file with English as the fallback, and form rows whose label
 * names and focuses its field.
 */
#include "ui/DialogText.h"
#include "ui/PlainText.h"

#include <QFormLayout>
#include <QLabel>

#include "localisation/IniFile.h"

namespace quillbury::ui {

QString DialogText(const IniFile* file, const char* section, const char* key,
                   const QString& english) {
  if (file == nullptr) return english;
  // Any exception while reading, like a null file, gives the English text.
  try {
    return QString::fromStdString(file->ReadString(section, key, english.toStdString()));
  } catch (...) {
    return english;
  }
}

void AddFieldRow(QFormLayout* form, const QString& role, const QString& caption, QWidget* field) {
  // The label gets the field's parent; as buddy it moves focus to the field through its mnemonic.
  auto* label = NewLabel(field->parentWidget(), caption);
  label->setObjectName(role);
  label->setBuddy(field);
  field->setAccessibleName(caption);
  form->addRow(label, field);
}

}  // namespace quillbury::ui
