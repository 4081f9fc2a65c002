#pragma once
// The live receiver the listener chose, kept in a section "Source" of our
// own settings (beside the serial port's): Kind "xdr-serial" with the port
// as Address, or Kind "xdr" with "[password@]host[:port]" as Address. Read at
// start when the command line names no source.
//
// The password of a tuner server is stored as typed, in the listener's own
// settings, as the listener's other settings are.

#include <string>
#include <string_view>

#include "config/SettingsStore.h"

namespace farlo {

inline constexpr std::string_view kSourceSection = "Source";

// The stored source as the command line writes it ("xdr-serial:/dev/ttyUSB0",
// "xdr://secret@host:7373"), or "" when none is kept.
std::string ReadSourceSetting(const ISettingsStore& store);
// Keeps `source` when it is a kind that is kept (an XDR receiver or tuner
// server); "" forgets the choice. False, changing nothing, for other kinds.
bool WriteSourceSetting(ISettingsStore& store, std::string_view source);
// Whether `source` may be kept, as typed on the setup sheet: "" (none), an
// XDR receiver's port or a tuner server's address. False with the reason.
bool CheckSourceSetting(std::string_view source, std::string& error);

}  // namespace farlo
