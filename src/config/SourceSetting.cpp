#include "config/SourceSetting.h"

namespace farlo {

namespace {

constexpr std::string_view kSerialKind = "xdr-serial";
constexpr std::string_view kServerKind = "xdr";
constexpr std::string_view kSerialPrefix = "xdr-serial:";
constexpr std::string_view kServerPrefix = "xdr://";

}  // namespace

std::string ReadSourceSetting(const ISettingsStore& store) {
  const std::string kind = store.ReadString(kSourceSection, "Kind").value_or("");
  const std::string address = store.ReadString(kSourceSection, "Address").value_or("");
  if (address.empty()) return {};
  if (kind == kSerialKind) return std::string(kSerialPrefix) + address;
  if (kind == kServerKind) return std::string(kServerPrefix) + address;
  return {};
}

bool WriteSourceSetting(ISettingsStore& store, std::string_view source) {
  std::string_view kind;
  std::string_view address;
  if (source.empty()) {
    // Forgotten: no kind, no address.
  } else if (source.starts_with(kSerialPrefix)) {
    kind = kSerialKind;
    address = source.substr(kSerialPrefix.size());
  } else if (source.starts_with(kServerPrefix)) {
    kind = kServerKind;
    address = source.substr(kServerPrefix.size());
  } else {
    return false;
  }
  if (!source.empty() && address.empty()) return false;
  store.WriteString(kSourceSection, "Kind", kind);
  store.WriteString(kSourceSection, "Address", address);
  return true;
}

}  // namespace farlo
