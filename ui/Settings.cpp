/*
 * Reads and writes string values in the per-user QSettings store under the path key/name.
 */
#include "ui/Settings.h"

#include <QSettings>

namespace quillbury::ui {

QString ReadSetting(const QString& key, const QString& name) {
  QSettings settings;
  const QVariant v = settings.value(key + QLatin1Char('/') + name);
  // A value stored as another type reads as empty.
  return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

void WriteSetting(const QString& key, const QString& name, const QString& value) {
  QSettings settings;
  settings.setValue(key + QLatin1Char('/') + name, value);
  settings.sync();
}

}  // namespace quillbury::ui
