/*
 * Measures a name in UTF-8 bytes against kMaxGameTextBytes; the validator refuses outright, never
 * Intermediate, whatever net::NameMayBeTyped rejects.
 */
#include "ui/NameValidator.h"

#include "net/PlayerText.h"
#include "persistence/GameFile.h"

namespace quillbury::ui {

bool NameFits(const QString& name) {
  return static_cast<std::size_t>(name.toUtf8().size()) <= kMaxGameTextBytes;
}

QValidator::State NameLengthValidator::validate(QString& input, int&) const {
  return net::NameMayBeTyped(input) ? Acceptable : Invalid;
}

}  // namespace quillbury::ui
