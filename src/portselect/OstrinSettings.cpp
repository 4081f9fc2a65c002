/*
 * Reads and writes the single port value through either a QSettings the caller supplies or a fresh
 * user-scope one opened for each call, and converts between stored port names and list indexes.
 * The fresh object is a temporary that lives only until the end of the statement using it.
 */
#include "OstrinSettings.h"

#include <memory>

#include <QDir>
#include <QSettings>
#include <QSysInfo>
#include <QStringList>
#include <QVariant>

namespace ostrin {

namespace {

constexpr int kItemCount = 4;

QString PortKey() { return QStringLiteral("Ostrin/COMport"); }
QString DefaultPort() { return QStringLiteral("COM1"); }

std::unique_ptr<QSettings> OpenUserSettings() {
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvane"),
                                     QStringLiteral("Farlo"));
}

QString ReadPortFrom(const QSettings& settings) {
  const QVariant value = settings.value(PortKey());
  if (!value.isValid()) return DefaultPort();
  // A text file may hand back a value with commas as a list.
  if (value.metaType().id() == QMetaType::QStringList) return value.toStringList().join(QLatin1Char(','));
  return value.toString();
}

void WritePortTo(QSettings& settings, const QString& port) {
  settings.setValue(PortKey(), port);
  // sync writes the value out now instead of when the settings object is destroyed.
  settings.sync();
}

}  // namespace

COstrinSettings::COstrinSettings() = default;

COstrinSettings::COstrinSettings(QSettings& settings) : m_settings(&settings) {}

QString COstrinSettings::ReadPort() const {
  if (m_settings != nullptr) return ReadPortFrom(*m_settings);
  return ReadPortFrom(*OpenUserSettings());
}

void COstrinSettings::WritePort(const QString& port) {
  if (m_settings != nullptr) {
    WritePortTo(*m_settings, port);
    return;
  }
  WritePortTo(*OpenUserSettings(), port);
}

int ItemIndexForPort(const QString& port) {
  // Only the length and the fourth character are checked: "COM3" gives 2, "COM0" gives -1, "ABC2"
  // gives 1, and "COM" gives 0.
  if (port.size() != 4) return 0;
  const int index = static_cast<int>(port.at(3).unicode()) - '1';
  return (index >= 0 && index < kItemCount) ? index : -1;
}

QString PortForItemIndex(int index) {
  if (index < 0 || index >= kItemCount) return DefaultPort();
  // Index 0 gives "COM1"; -1 and 4 both give the default "COM1".
  return QStringLiteral("COM%1").arg(index + 1);
}

QString COstrinSettings::Location() const {
  const auto where = [](const QSettings& settings) {
    // Only the native format on Windows counts as the registry; every other case reports the
    // settings file's path.
    if (settings.format() == QSettings::NativeFormat && QSysInfo::productType() == QLatin1String("windows")) {
      return QStringLiteral("Windows registry");
    }
    return QDir::toNativeSeparators(settings.fileName());
  };
  if (m_settings != nullptr) return where(*m_settings);
  return where(*OpenUserSettings());
}

}  // namespace ostrin
