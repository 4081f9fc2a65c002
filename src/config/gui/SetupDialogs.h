#pragma once
// What the setup pages say about the dialogs they open.

namespace farlo {

inline constexpr const char* kPowerFilterMissingMessage = "\n\n  The power filter window is not available  \n\n";

}  // namespace farlo
