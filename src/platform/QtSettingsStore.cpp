#include "platform/QtSettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>
#include <QString>
#include <QVariant>

#include "common/AtomicFile.h"
#include "common/PrivateFile.h"
#include "platform/QtText.h"

namespace farlo {

namespace {

// "Finder\Files" is a nested registry key; QSettings nests groups with '/'.
QString SettingPath(std::string_view section, std::string_view key) {
  QString path = QString::fromLatin1(section.data(), static_cast<qsizetype>(section.size()));
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (!path.isEmpty()) path += QLatin1Char('/');
  path += QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size()));
  return path;
}

}  // namespace

CQtSettingsStore::CQtSettingsStore()
    : m_settings(std::make_unique<QSettings>(QStringLiteral("Quorvane"), QStringLiteral("Farlo"))) {
  CheckFile();
}

CQtSettingsStore::CQtSettingsStore(std::unique_ptr<QSettings> settings) : m_settings(std::move(settings)) {
  CheckFile();
}

void CQtSettingsStore::CheckFile() {
  // In the registry there is no file; elsewhere a folder of the file's name
  // would take every write and keep none.
  if (m_settings->format() == QSettings::NativeFormat && QSysInfo::productType() == QLatin1String("windows")) return;
  const QString file = m_settings->fileName();
  if (!QFileInfo(file).isDir()) return;
  m_problem = "The settings file " + QDir::toNativeSeparators(file).toStdString() +
              " is a folder, not a file.\nFarlo starts with the default settings and keeps no change.";
}

CQtSettingsStore::~CQtSettingsStore() = default;

std::optional<int> CQtSettingsStore::ReadInt(std::string_view section, std::string_view key) const {
  if (!m_problem.empty()) return std::nullopt;
  const QVariant value = m_settings->value(SettingPath(section, key));
  if (!value.isValid()) return std::nullopt;
  // The registry hands back a REG_DWORD as an integer; an INI file hands back
  // text. A REG_SZ where a number belongs reads as missing, as the registry
  // profile functions treat it.
  bool ok = false;
  const int number = value.toInt(&ok);
  if (!ok) return std::nullopt;
  return number;
}

std::optional<std::string> CQtSettingsStore::ReadString(std::string_view section, std::string_view key) const {
  if (!m_problem.empty()) return std::nullopt;
  const QVariant value = m_settings->value(SettingPath(section, key));
  if (!value.isValid()) return std::nullopt;
  // A list value (an INI line with commas that QSettings split) is joined back.
  if (value.metaType().id() == QMetaType::QStringList) {
    return ToCp1252(value.toStringList().join(QLatin1Char(',')));
  }
  return ToCp1252(value.toString());
}

void CQtSettingsStore::WriteInt(std::string_view section, std::string_view key, int value) {
  if (!m_problem.empty()) return;
  m_settings->setValue(SettingPath(section, key), value);
  m_settings->sync();
}

void CQtSettingsStore::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  if (!m_problem.empty()) return;
  m_settings->setValue(SettingPath(section, key), FromCp1252(value));
  m_settings->sync();
}

std::filesystem::path CQtSettingsStore::SecretPath(std::string_view name) const {
  QString folder;
  if (m_settings->format() == QSettings::NativeFormat && m_settings->fileName().startsWith(QLatin1Char('\\'))) {
    folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);  // settings in the registry
  } else {
    folder = QFileInfo(m_settings->fileName()).absolutePath();
  }
  return std::filesystem::path(folder.toStdU16String()) / std::filesystem::path(std::string(name));
}

std::optional<std::string> CQtSettingsStore::ReadSecret(std::string_view name) const {
  std::string content;
  if (!ReadWholeFile(SecretPath(name), content)) return std::nullopt;
  while (!content.empty() && (content.back() == '\n' || content.back() == '\r')) content.pop_back();
  return content;
}

bool CQtSettingsStore::WriteSecret(std::string_view name, std::string_view value) {
  const std::filesystem::path path = SecretPath(name);
  std::error_code ec;
  if (!value.empty()) std::filesystem::create_directories(path.parent_path(), ec);
  return WritePrivateFile(path, value);
}

}  // namespace farlo
