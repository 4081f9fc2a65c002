/*
 * Runs the command-line "listen" command against a local test tuner server and checks what it
 * prints and its exit code. StationScript builds the server's reply: a frequency line, a signal
 * line, then repeated PS and radiotext groups turned into XDR lines. A good login prints the
 * frequency, PI, PS, radiotext and finally the signal, and exits with 0. A refused password exits
 * with 1 and prints nothing on standard output. An impossible port exits with 2 and names the
 * port.
 */
#include <gtest/gtest.h>

#include "support/CliRun.h"
#include "support/RdsScenario.h"
#include "support/XdrTestServer.h"

namespace farlo {
namespace {

using test::TestServer;

// A station on air: the frequency, its level, then PS and radiotext groups.
QByteArray StationScript() {
  const test::Station station{0x6201, 10, true, false, true, 0};
  test::CScenarioStream st;
  std::vector<test::Group> cycle = test::PsGroups(station, "YLE X3M ");
  for (const auto& g : test::RtGroups(station, false, "Hello from the tuner")) cycle.push_back(g);
  // Three repeats give the decoder enough groups to assemble the full PS and radiotext within one
  // second.
  st.Repeat(cycle, 3);
  // T94000 comes out as "Freq:  94.00" and the Ss value as the closing signal line.
  return QByteArray::fromStdString("T94000\nSs41.5,0,0\n" + test::HexToXdrLines(st.HexText()));
}

TEST(ListenCli, PrintsTheStationOfALiveTunerServer) {
  TestServer server("secret", StationScript());
  const auto r = test::RunCliCapture(
      {"listen", "xdr://secret@127.0.0.1:" + std::to_string(server.Address("").port), "--seconds", "1"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(r.out.starts_with("Freq:  94.00\nPI: 6201\n")) << r.out;
  EXPECT_NE(r.out.find("PS: YLE X3M \n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("RT: Hello from the tuner"), std::string::npos) << r.out;
  EXPECT_TRUE(r.out.ends_with("Signal: 41.5 dBf\n")) << r.out;
}

TEST(ListenCli, AWrongPasswordOrNoServerExitsWithTheReason) {
  TestServer server("secret");
  const std::string port = std::to_string(server.Address("").port);
  const auto wrong = test::RunCliCapture({"listen", "xdr://guess@127.0.0.1:" + port, "--seconds", "5"});
  EXPECT_EQ(wrong.code, 1);
  EXPECT_NE(wrong.err.find("refused the password"), std::string::npos) << wrong.err;
  EXPECT_EQ(wrong.out, "");

  // Port 99999 is out of range, so the address is rejected before any connection; no server
  // listens there.
  const auto bad = test::RunCliCapture({"listen", "xdr://127.0.0.1:99999"});
  EXPECT_EQ(bad.code, 2);
  EXPECT_NE(bad.err.find("port"), std::string::npos) << bad.err;
}

}  // namespace
}  // namespace farlo
