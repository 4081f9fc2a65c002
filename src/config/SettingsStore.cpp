#include "config/SettingsStore.h"

namespace farlo {

CMemorySettingsStore::Key CMemorySettingsStore::MakeKey(std::string_view section, std::string_view key) {
  return {std::string(section), std::string(key)};
}

std::optional<int> CMemorySettingsStore::ReadInt(std::string_view section, std::string_view key) const {
  auto it = m_ints.find(MakeKey(section, key));
  if (it == m_ints.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> CMemorySettingsStore::ReadString(std::string_view section, std::string_view key) const {
  auto it = m_strings.find(MakeKey(section, key));
  if (it == m_strings.end()) return std::nullopt;
  return it->second;
}

void CMemorySettingsStore::WriteInt(std::string_view section, std::string_view key, int value) {
  auto k = MakeKey(section, key);
  m_strings.erase(k);
  m_ints[k] = value;
  ++m_writes;
}

void CMemorySettingsStore::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  auto k = MakeKey(section, key);
  m_ints.erase(k);
  m_strings[k] = std::string(value);
  ++m_writes;
}

std::optional<std::string> CMemorySettingsStore::ReadSecret(std::string_view name) const {
  const auto it = m_secrets.find(name);
  if (it == m_secrets.end()) return std::nullopt;
  return it->second;
}

bool CMemorySettingsStore::WriteSecret(std::string_view name, std::string_view value) {
  if (value.empty()) {
    m_secrets.erase(std::string(name));
  } else {
    m_secrets[std::string(name)] = std::string(value);
  }
  return true;
}

bool CMemorySettingsStore::Contains(std::string_view section, std::string_view key) const {
  auto k = MakeKey(section, key);
  return m_ints.count(k) != 0 || m_strings.count(k) != 0;
}

}  // namespace farlo
