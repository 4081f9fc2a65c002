/*
 * Tests the listen command against sources it can reach: an XDR tuner server on the loopback
 * interface and, on POSIX, a receiver on a pseudo-terminal. Each source plays a script of report
 * lines. listen reads for the given number of seconds and prints the frequency, PI, PS, radiotext
 * and last signal level. Other cases cover cut-off or unreal levels, scripts with nothing usable,
 * a password from the environment or a file, a wrong password, a bad port and a receiver that goes
 * away.
 */
#include <gtest/gtest.h>

#ifndef _WIN32
#include <poll.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "support/CliRun.h"
#include "support/PtyMaster.h"
#include "support/RdsScenario.h"
#include "support/XdrTestServer.h"

namespace farlo {
namespace {

using test::TestServer;

// A station on air: the frequency, its level, then PS and radiotext groups.
std::string StationScript() {
  const test::Station station{0x6201, 10, true, false, true, 0};
  test::CScenarioStream st;
  std::vector<test::Group> cycle = test::PsGroups(station, "YLE X3M ");
  for (const auto& g : test::RtGroups(station, false, "Hello from the tuner")) cycle.push_back(g);
  st.Repeat(cycle, 3);
  // The first two lines become "Freq:  94.00" and "Signal: 41.5 dBf" in the report; HexToXdrLines
  // turns the hex groups into the receiver's line format.
  return "T94000\nSs41.5,0,0\n" + test::HexToXdrLines(st.HexText());
}

TEST(ListenCli, PrintsTheStationOfALiveTunerServer) {
  TestServer server("secret", StationScript());
  const auto r = test::RunCliCapture(
      {"listen", "xdr://secret@127.0.0.1:" + std::to_string(server.Address("").port), "--seconds", "1"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(r.out.starts_with("Freq:  94.00\nPI: 6201\n")) << r.out;
  EXPECT_NE(r.out.find("PS: YLE X3M \n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("RT: Hello from the tuner"), std::string::npos) << r.out;
  // The signal line is always printed last.
  EXPECT_TRUE(r.out.ends_with("Signal: 41.5 dBf\n")) << r.out;
}

test::CliResult ListenOneSecond(const TestServer& server) {
  return test::RunCliCapture(
      {"listen", "xdr://secret@127.0.0.1:" + std::to_string(server.Address("").port), "--seconds", "1"});
}

// What the report takes of the levels: a line the end of the listening time
// cut off is no report, and a level that is no number a receiver reports
// is skipped, as the window skips it.
TEST(ListenCli, OnlyWholeLinesWithRealLevelsGiveTheSignal) {
  struct Case {
    std::string after;
    const char* signal;
  };
  // "Ss6" has no line break, so it is cut off and ignored. nan, inf and a huge negative value are
  // skipped. A whole Sm line replaces the level and prints to one decimal, 38.2.
  const Case cases[] = {
      {"Ss6", "Signal: 41.5 dBf\n"},
      {"Ssnan\nSsinf\nSs-1e300\n", "Signal: 41.5 dBf\n"},
      {"Sm38.25\n", "Signal: 38.2 dBf\n"},
  };
  for (const Case& c : cases) {
    TestServer server("secret", StationScript() + c.after);
    const auto r = ListenOneSecond(server);
    EXPECT_EQ(r.code, 0) << c.after << r.err;
    EXPECT_TRUE(r.out.ends_with(c.signal)) << c.after << r.out;
  }
}

TEST(ListenCli, NothingUsableExitsWithTheReason) {
  struct Case {
    std::string script;
    const char* reason;
  };
  // An empty script, bare carriage returns, and four text lines that are no reports each exit 1
  // with their own reason.
  const Case cases[] = {
      {"", "nothing usable from the tuner server at 127.0.0.1:"},
      {"\r\r\r\r", "no line is a report of an XDR receiver"},
      {"hello\nFarlo\nAbout\n\x01\x02\n", "4 lines could not be read"},
  };
  for (const Case& c : cases) {
    TestServer server("secret", c.script);
    const auto r = ListenOneSecond(server);
    EXPECT_EQ(r.code, 1) << c.script;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    // The password must not appear in any error message.
    EXPECT_EQ(r.err.find("secret"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

#ifndef _WIN32
// The password need not be on the command line, where every user sees it.
TEST(ListenCli, ThePasswordComesFromTheEnvironmentOrAFile) {
  TestServer server("secret", StationScript());
  const std::string address = "xdr://127.0.0.1:" + std::to_string(server.Address("").port);
  // The URL carries no password here, so it must come from FARLO_XDR_PASSWORD. The variable is
  // unset straight after the run so later tests don't inherit it.
  ASSERT_EQ(::setenv("FARLO_XDR_PASSWORD", "secret", 1), 0);
  const auto fromEnvironment = test::RunCliCapture({"listen", address, "--seconds", "1"});
  ::unsetenv("FARLO_XDR_PASSWORD");
  EXPECT_EQ(fromEnvironment.code, 0) << fromEnvironment.err;

  const std::string file = testing::TempDir() + "farlo-listen-password.txt";
  {
    std::ofstream out(file, std::ios::binary);
    // The file ends in CR LF, which must not become part of the password.
    out << "secret\r\n";
  }
  const auto fromFile = test::RunCliCapture({"listen", address, "--seconds", "1", "--password-file", file});
  EXPECT_EQ(fromFile.code, 0) << fromFile.err;
  EXPECT_TRUE(fromFile.out.ends_with("Signal: 41.5 dBf\n")) << fromFile.out;
  std::remove(file.c_str());

  // Once the file is removed, an unreadable password file is a usage error with exit 2.
  const auto missing = test::RunCliCapture({"listen", address, "--password-file", file});
  EXPECT_EQ(missing.code, 2);
  EXPECT_NE(missing.err.find("cannot read the password from '" + file + "'"), std::string::npos) << missing.err;
}
#endif

TEST(ListenCli, AWrongPasswordOrNoServerExitsWithTheReason) {
  TestServer server("secret");
  const std::string port = std::to_string(server.Address("").port);
  const auto wrong = test::RunCliCapture({"listen", "xdr://guess@127.0.0.1:" + port, "--seconds", "5"});
  EXPECT_EQ(wrong.code, 1);
  EXPECT_NE(wrong.err.find("refused the password"), std::string::npos) << wrong.err;
  EXPECT_EQ(wrong.out, "");

  // Port 99999 is above 65535, so the URL is refused as a usage error before any connection.
  const auto bad = test::RunCliCapture({"listen", "xdr://127.0.0.1:99999"});
  EXPECT_EQ(bad.code, 2);
  EXPECT_NE(bad.err.find("port"), std::string::npos) << bad.err;
}

#ifndef _WIN32
// A receiver on a pseudo-terminal: after the start command it sends its
// script and then stays on line, or is unplugged.
class PtyReceiver {
 public:
  PtyReceiver(std::string script, bool unplug) {
    // OpenPtyMaster also fills m_path, which Port returns as the device name. On failure m_master
    // stays negative and no thread starts.
    m_master = test::OpenPtyMaster(m_path);
    if (m_master < 0) return;
    m_thread = std::thread([this, script = std::move(script), unplug] {
      std::string heard;
      char c = 0;
      // Reads one byte at a time until the text heard ends with the start command "x\n". Thirty
      // seconds without a byte, or a failed read, ends the thread without sending the script.
      while (!heard.ends_with("x\n")) {
        pollfd p{m_master, POLLIN, 0};
        if (poll(&p, 1, 30000) <= 0 || read(m_master, &c, 1) != 1) return;
        heard += c;
      }
      if (write(m_master, script.data(), script.size()) != static_cast<ssize_t>(script.size())) return;
      // Unplugging closes the master right after the script, so listen sees the line drop.
      if (unplug) {
        close(m_master);
        m_master = -1;
      }
    });
  }
  ~PtyReceiver() {
    // Joining first ensures the thread has finished with m_master before the destructor closes it.
    if (m_thread.joinable()) m_thread.join();
    if (m_master >= 0) close(m_master);
  }
  bool Ok() const { return m_master >= 0; }
  const std::string& Port() const { return m_path; }

 private:
  int m_master = -1;
  std::string m_path;
  std::thread m_thread;
};

TEST(ListenCli, PrintsTheStationOfAReceiverOnASerialPortOrSaysItWentAway) {
  {
    PtyReceiver receiver(StationScript(), false);
    if (!receiver.Ok()) GTEST_SKIP() << "no pseudo-terminals here";
    const auto r = test::RunCliCapture({"listen", "xdr-serial:" + receiver.Port(), "--seconds", "2"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.out.starts_with("Freq:  94.00\nPI: 6201\n")) << r.out;
    EXPECT_NE(r.out.find("PS: YLE X3M \n"), std::string::npos) << r.out;
    EXPECT_TRUE(r.out.ends_with("Signal: 41.5 dBf\n")) << r.out;
  }
  {
    // Only a frequency line arrives before the unplug, so there is no station. The drop itself
    // must be the reported reason, with exit 1.
    PtyReceiver receiver("T94000\n", true);
    const auto r = test::RunCliCapture({"listen", "xdr-serial:" + receiver.Port(), "--seconds", "60"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("was unplugged or stopped answering"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
  const auto missing = test::RunCliCapture({"listen", "xdr-serial:/dev/farlo-no-such-port", "--seconds", "1"});
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.err.find("cannot open /dev/farlo-no-such-port: No such file"), std::string::npos) << missing.err;
  // A serial URL without a device path is a usage error.
  EXPECT_EQ(test::RunCliCapture({"listen", "xdr-serial:"}).code, 2);
}
#endif

}  // namespace
}  // namespace farlo
