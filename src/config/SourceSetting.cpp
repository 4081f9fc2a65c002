#include "config/SourceSetting.h"

#include "sources/ParsedSource.h"

namespace farlo {

namespace {

// The Kind values are what is stored; the prefixes below are what source texts carry.
constexpr std::string_view kSerialKind = "xdr-serial";
constexpr std::string_view kServerKind = "xdr";
constexpr std::string_view kSerialPrefix = "xdr-serial:";
constexpr std::string_view kServerPrefix = "xdr://";
// Software radios: kept as the whole source text.
constexpr std::string_view kRtlTcpKind = "rtltcp";
constexpr std::string_view kRtlSdrKind = "rtlsdr";
constexpr std::string_view kRtlTcpPrefix = "rtltcp://";
constexpr std::string_view kRtlSdrPrefix = "rtlsdr:";

}  // namespace

SourceParts SplitSourcePassword(std::string_view source) {
  SourceParts parts{std::string(source), {}};
  if (!source.starts_with(kServerPrefix)) return parts;
  // The password may itself hold '@'; the host part never does.
  const std::size_t at = source.rfind('@');
  if (at == std::string_view::npos) return parts;
  // Everything between the prefix and the last '@' is the password.
  parts.password = std::string(source.substr(kServerPrefix.size(), at - kServerPrefix.size()));
  parts.source = std::string(kServerPrefix) + std::string(source.substr(at + 1));
  return parts;
}

// Leaves the text unchanged when there is no password, it is not a server text, or it already
// holds an '@', so a password is never inserted twice.
std::string JoinSourcePassword(std::string_view source, std::string_view password) {
  if (password.empty() || !source.starts_with(kServerPrefix) || source.find('@') != std::string_view::npos)
    return std::string(source);
  return std::string(kServerPrefix) + std::string(password) + "@" + std::string(source.substr(kServerPrefix.size()));
}

// Returns an empty source for a missing Address or an unknown Kind.
std::string ReadSourceSetting(ISettingsStore& store) {
  const std::string kind = store.ReadString(kSourceSection, "Kind").value_or("");
  std::string address = store.ReadString(kSourceSection, "Address").value_or("");
  if (address.empty()) return {};
  if (kind == kSerialKind) return std::string(kSerialPrefix) + address;
  if (kind == kRtlTcpKind) return std::string(kRtlTcpPrefix) + address;
  if (kind == kRtlSdrKind) return std::string(kRtlSdrPrefix) + address;
  // Only the server kind remains from here on.
  if (kind != kServerKind) return {};
  // The stored Address is parsed as a server text to see whether it still holds a password.
  const SourceParts stored = SplitSourcePassword(std::string(kServerPrefix) + address);
  if (!stored.password.empty()) {
    // Kept with the address by an older Farlo: moved into the secret, and
    // out of the settings only once it is safely there.
    if (store.WriteSecret(kSourcePasswordSecret, stored.password)) {
      address = stored.source.substr(kServerPrefix.size());
      store.WriteString(kSourceSection, "Address", address);
    }
    return std::string(kServerPrefix) + std::string(stored.password) + "@" + stored.source.substr(kServerPrefix.size());
  }
  // The normal case: the Address has no password, and the one in the secret, if any, is joined
  // back in.
  return JoinSourcePassword(stored.source, store.ReadSecret(kSourcePasswordSecret).value_or(""));
}

// Returns false, writing nothing, when the source is refused or the secret cannot be written. An
// empty source stores an empty Kind and Address and clears the secret.
bool WriteSourceSetting(ISettingsStore& store, std::string_view source) {
  std::string_view kind;
  std::string address;
  if (!source.empty()) {
    const ParsedSource chosen = ParseSource(source);
    if (chosen.kind == SourceKind::kXdrSerial) {
      kind = kSerialKind;
    } else if (chosen.kind == SourceKind::kXdrServer) {
      kind = kServerKind;
    } else if (chosen.kind == SourceKind::kRtlTcp && chosen.error.empty()) {
      kind = kRtlTcpKind;
    } else if (chosen.kind == SourceKind::kRtlSdr) {
      kind = kRtlSdrKind;
    } else {
      return false;
    }
    // A source whose parse yields no target is refused.
    if (chosen.target.empty()) return false;
    address = chosen.target;
  }
  // Only server texts yield a password; for all others it is empty, so writing it clears any old
  // secret.
  const SourceParts parts = SplitSourcePassword(source);
  // The password first: a server kept without the password it needs would
  // be refused at the next start.
  if (!store.WriteSecret(kSourcePasswordSecret, parts.password)) return false;
  // For a server, the Address is taken from the text with the password removed, so the password
  // lives only in the secret.
  if (kind == kServerKind) address = parts.source.substr(kServerPrefix.size());
  store.WriteString(kSourceSection, "Kind", kind);
  store.WriteString(kSourceSection, "Address", address);
  return true;
}

// An empty source is accepted, meaning no receiver. A server or socket source passes exactly when
// its parse reports no error, and that error is handed back.
bool CheckSourceSetting(std::string_view source, std::string& error) {
  if (source.empty()) return true;
  const ParsedSource chosen = ParseSource(source);
  if (chosen.kind == SourceKind::kXdrServer) {
    error = chosen.error;
    return chosen.error.empty();
  }
  // A serial source needs only a non-empty target.
  if (chosen.kind == SourceKind::kXdrSerial && !chosen.target.empty()) return true;
  if (chosen.kind == SourceKind::kRtlTcp || chosen.kind == SourceKind::kRtlSdr) {
    error = chosen.error;
    return chosen.error.empty();
  }
  // Every other text, including a serial source with no port, gets the usage message.
  error =
      "a receiver is written xdr-serial:PORT (for example xdr-serial:/dev/ttyUSB0), "
      "xdr://[password@]host[:port], rtltcp://host[:port] or rtlsdr:INDEX";
  return false;
}

}  // namespace farlo
