/*
 * Replaces this process with the companion program, reusing the argv that main() stored through
 * RememberProcessArguments. That call must come first, or RunInCompanion only reports that it
 * cannot hand over.
 */
#include "cli/Companion.h"

#include <filesystem>
#include <ostream>
#include <system_error>

#include "common/SharedLibrary.h"

#if !defined(_WIN32)
#include <cerrno>
#include <cstring>
#include <unistd.h>
#endif

namespace farlo::cli {

namespace {

char** g_argv = nullptr;

}  // namespace

// An empty argv (argc 0) is stored as null, which makes RunInCompanion refuse the hand-over.
void RememberProcessArguments(int argc, char** argv) { g_argv = argc > 0 ? argv : nullptr; }

void RunInCompanion(CliStreams& io, std::string& why) {
#if defined(FARLO_SDR_COMPANION) && !defined(_WIN32)
  if (g_argv == nullptr) {
    why = "this run cannot hand over to " FARLO_SDR_COMPANION;
    return;
  }
  const std::filesystem::path here = RunningProgramFolder();
  // Beside farlo-cli in a build tree; in the private program folder of an
  // installation (bin/../libexec/farlo).
  const std::filesystem::path candidates[] = {here / FARLO_SDR_COMPANION,
                                              here.parent_path() / "libexec" / "farlo" / FARLO_SDR_COMPANION};
  for (const std::filesystem::path& path : candidates) {
    std::error_code ec;
    if (here.empty() || !std::filesystem::is_regular_file(path, ec)) continue;
    // Buffered output is written out first, since execv replaces the process and would drop
    // whatever the streams still hold.
    io.out.flush();
    io.err.flush();
    // On success execv never returns, so reaching the next line means it failed and errno gives
    // the reason.
    execv(path.c_str(), g_argv);
    why = path.string() + " could not be started: " + std::strerror(errno);
    return;
  }
  why = "it needs " FARLO_SDR_COMPANION ", which is not installed beside farlo-cli";
#else
  (void)io;
  why.clear();
#endif
}

}  // namespace farlo::cli
