#pragma once
// The production settings store: QSettings in the platform's native format,
// organisation "Quorvane", application "Farlo". On Windows this is the
// registry key HKEY_CURRENT_USER\Software\Quorvane\Farlo\<section> with
// REG_DWORD and REG_SZ values; on Linux the file
// ~/.config/Quorvane/Farlo.conf. Every call goes to QSettings: nothing is
// cached here, so a value written by Ostrin is seen at once.

#include <filesystem>
#include <memory>
#include <string>

#include "config/SettingsStore.h"

class QSettings;

namespace farlo {

class CQtSettingsStore final : public ISettingsStore {
 public:
  // The user's own Farlo settings.
  CQtSettingsStore();
  // A settings scope of its own, for instance an INI file for a demo.
  explicit CQtSettingsStore(std::unique_ptr<QSettings> settings);
  ~CQtSettingsStore() override;

  std::optional<int> ReadInt(std::string_view section, std::string_view key) const override;
  std::optional<std::string> ReadString(std::string_view section, std::string_view key) const override;
  void WriteInt(std::string_view section, std::string_view key, int value) override;
  void WriteString(std::string_view section, std::string_view key, std::string_view value) override;
  // A file of its own beside the settings file (in the program's
  // configuration folder where the settings are in the registry), readable
  // and writable by the user only.
  std::optional<std::string> ReadSecret(std::string_view name) const override;
  bool WriteSecret(std::string_view name, std::string_view value) override;
  std::filesystem::path SecretPath(std::string_view name) const;

  QSettings& Settings() { return *m_settings; }

  // Why the settings cannot be kept (the settings file is a folder), or
  // empty. Such a store reads nothing, so every setting has its default,
  // and writes nothing.
  const std::string& Problem() const { return m_problem; }

 private:
  void CheckFile();

  std::unique_ptr<QSettings> m_settings;
  std::string m_problem;
};

}  // namespace farlo
