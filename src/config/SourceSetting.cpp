#include "config/SourceSetting.h"

#include "rds/XdrProtocol.h"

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

bool CheckSourceSetting(std::string_view source, std::string& error) {
  if (source.empty()) return true;
  if (source.starts_with(kServerPrefix)) {
    xdr::ServerAddress address;
    return xdr::ParseServerAddress(source, address, error);
  }
  if (source.starts_with(kSerialPrefix) && source.size() > kSerialPrefix.size()) return true;
  error = "a receiver is written xdr-serial:PORT (for example xdr-serial:/dev/ttyUSB0) or "
          "xdr://[password@]host[:port]";
  return false;
}

}  // namespace farlo
