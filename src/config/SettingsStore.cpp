/*
 * Two stores. The in-memory one keeps a map per type, keyed by the (section, key) pair. The
 * staging one keeps writes in an ordered list over another store until Commit or Discard. In both,
 * writing one type replaces a value of the other type at the same key, so a read of the other type
 * then gives nullopt.
 */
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
  // Dropping the string value keeps at most one typed value per key, so ReadString and Contains
  // agree with the last write.
  m_strings.erase(k);
  m_ints[k] = value;
  // Every write counts, even one that repeats the stored value.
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
    // Empty forgets the secret; true is returned because memory can always hold it.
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

const CStagedSettingsStore::Kept* CStagedSettingsStore::Find(std::string_view section, std::string_view key) const {
  for (const Kept& kept : m_kept) {
    if (kept.section == section && kept.key == key) return &kept;
  }
  return nullptr;
}

// An existing entry is reused, so a key written twice keeps its first-write position: writes A, B,
// A commit as A (latest value), then B.
CStagedSettingsStore::Kept& CStagedSettingsStore::Slot(std::string_view section, std::string_view key) {
  for (Kept& kept : m_kept) {
    if (kept.section == section && kept.key == key) return kept;
  }
  Kept& kept = m_kept.emplace_back();
  kept.section = std::string(section);
  kept.key = std::string(key);
  return kept;
}

std::optional<int> CStagedSettingsStore::ReadInt(std::string_view section, std::string_view key) const {
  // A kept entry shadows the base even when it holds the other type: a staged string makes ReadInt
  // give nullopt although the base holds an int.
  if (const Kept* kept = Find(section, key)) return kept->isInt ? std::optional<int>(kept->number) : std::nullopt;
  return m_base.ReadInt(section, key);
}

std::optional<std::string> CStagedSettingsStore::ReadString(std::string_view section, std::string_view key) const {
  if (const Kept* kept = Find(section, key)) return kept->isInt ? std::nullopt : std::optional<std::string>(kept->text);
  return m_base.ReadString(section, key);
}

void CStagedSettingsStore::WriteInt(std::string_view section, std::string_view key, int value) {
  Kept& kept = Slot(section, key);
  kept.isInt = true;
  kept.number = value;
  kept.text.clear();
}

void CStagedSettingsStore::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  Kept& kept = Slot(section, key);
  kept.isInt = false;
  kept.text = std::string(value);
}

void CStagedSettingsStore::Commit() {
  for (const Kept& kept : m_kept) {
    if (kept.isInt) {
      m_base.WriteInt(kept.section, kept.key, kept.number);
    } else {
      m_base.WriteString(kept.section, kept.key, kept.text);
    }
  }
  // Once cleared, reads fall through to the base, which now holds the committed values.
  m_kept.clear();
}

}  // namespace farlo
