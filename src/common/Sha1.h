#pragma once
// The SHA-1 digest, from the system's own implementation (libcrypto on
// Linux, BCrypt on Windows): a tuner server's login asks for it, and a
// well-kept library is the only place such code belongs.

#include <string>
#include <string_view>

namespace farlo {

// The lower-case hex SHA-1 of `bytes` (40 characters); "" in the unlikely
// case that the system cannot compute it.
std::string Sha1Hex(std::string_view bytes);

}  // namespace farlo
