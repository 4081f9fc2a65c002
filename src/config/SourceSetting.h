#pragma once
// The live receiver the listener chose, kept in a section "Source" of our
// own settings (beside the serial port's): Kind "xdr-serial" with the port
// as Address, or Kind "xdr" with "host[:port]" as Address. Read at start
// when the command line names no source.
//
// A tuner server's password is never in the settings: it is the secret
// kSourcePasswordSecret of the store, a file only the user can read. An
// Address stored with its password by an older Farlo is split on reading.

#include <string>
#include <string_view>

#include "config/SettingsStore.h"

namespace farlo {

inline constexpr std::string_view kSourceSection = "Source";
inline constexpr std::string_view kSourcePasswordSecret = "FarloTunerPassword";

// The stored source as the command line writes it ("xdr-serial:/dev/ttyUSB0",
// "xdr://secret@host:7373"), or "" when none is kept.
std::string ReadSourceSetting(ISettingsStore& store);
// Keeps `source` when it is a kind that is kept (an XDR receiver or tuner
// server); "" forgets the choice. False, changing nothing, for other kinds.
bool WriteSourceSetting(ISettingsStore& store, std::string_view source);
// Whether `source` may be kept, as typed on the setup sheet: "" (none), an
// XDR receiver's port or a tuner server's address. False with the reason.
bool CheckSourceSetting(std::string_view source, std::string& error);

// A tuner server's address with its password taken out ("xdr://host:7373"),
// and the password; other sources come back as they are.
struct SourceParts {
  std::string source;
  std::string password;
};
SourceParts SplitSourcePassword(std::string_view source);
// The address with `password` put in ("xdr://password@host"); unchanged
// when the password is empty, the source is no tuner server or already
// holds one.
std::string JoinSourcePassword(std::string_view source, std::string_view password);

}  // namespace farlo
