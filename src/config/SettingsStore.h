#pragma once
// Where settings live. On Windows that is the user's registry key
// Software\Quorvane\Farlo\<section>; elsewhere the platform's settings file.
// The core sees only this interface; src/platform supplies the real store and
// tests use CMemorySettingsStore.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace farlo {

class ISettingsStore {
 public:
  virtual ~ISettingsStore() = default;
  // Section names may nest with a backslash ("Finder\\Files"), as registry
  // keys do. A value that is missing, or stored with the other type, reads
  // as nullopt.
  virtual std::optional<int> ReadInt(std::string_view section, std::string_view key) const = 0;
  virtual std::optional<std::string> ReadString(std::string_view section, std::string_view key) const = 0;
  // Failed writes are not reported: there is nothing the caller could do.
  virtual void WriteInt(std::string_view section, std::string_view key, int value) = 0;
  virtual void WriteString(std::string_view section, std::string_view key, std::string_view value) = 0;
  // A secret (a tuner server's password) is kept apart from the settings,
  // where only the user can read it; "" forgets it. False when it could not
  // be kept.
  virtual std::optional<std::string> ReadSecret(std::string_view name) const = 0;
  virtual bool WriteSecret(std::string_view name, std::string_view value) = 0;
};

class CMemorySettingsStore final : public ISettingsStore {
 public:
  std::optional<int> ReadInt(std::string_view section, std::string_view key) const override;
  std::optional<std::string> ReadString(std::string_view section, std::string_view key) const override;
  void WriteInt(std::string_view section, std::string_view key, int value) override;
  void WriteString(std::string_view section, std::string_view key, std::string_view value) override;
  std::optional<std::string> ReadSecret(std::string_view name) const override;
  bool WriteSecret(std::string_view name, std::string_view value) override;

  // For tests: how many values were written, and whether one exists.
  int WriteCount() const { return m_writes; }
  bool Contains(std::string_view section, std::string_view key) const;
  void Clear() {
    m_ints.clear();
    m_strings.clear();
    m_writes = 0;
  }

 private:
  using Key = std::pair<std::string, std::string>;
  static Key MakeKey(std::string_view section, std::string_view key);
  std::map<Key, int> m_ints;
  std::map<Key, std::string> m_strings;
  std::map<std::string, std::string, std::less<>> m_secrets;
  int m_writes = 0;
};

// Keeps writes apart from an underlying store until they are committed:
// reads see the kept values first. The "Properties" sheet opens its dialogs
// on one, so that a dialog's OK is undone by the sheet's Cancel like every
// other change made on the sheet.
class CStagedSettingsStore final : public ISettingsStore {
 public:
  explicit CStagedSettingsStore(ISettingsStore& base) : m_base(base) {}

  std::optional<int> ReadInt(std::string_view section, std::string_view key) const override;
  std::optional<std::string> ReadString(std::string_view section, std::string_view key) const override;
  void WriteInt(std::string_view section, std::string_view key, int value) override;
  void WriteString(std::string_view section, std::string_view key, std::string_view value) override;
  // Secrets are not held back: the dialogs that stage their settings keep
  // none.
  std::optional<std::string> ReadSecret(std::string_view name) const override { return m_base.ReadSecret(name); }
  bool WriteSecret(std::string_view name, std::string_view value) override { return m_base.WriteSecret(name, value); }

  // Writes the kept values to the underlying store, in the order they were
  // first written, and forgets them.
  void Commit();
  // Forgets the kept values.
  void Discard() { m_kept.clear(); }
  bool HasChanges() const { return !m_kept.empty(); }

 private:
  struct Kept {
    std::string section;
    std::string key;
    bool isInt = false;
    int number = 0;
    std::string text;
  };
  const Kept* Find(std::string_view section, std::string_view key) const;
  Kept& Slot(std::string_view section, std::string_view key);

  ISettingsStore& m_base;
  std::vector<Kept> m_kept;
};

}  // namespace farlo
