// farlo-cli listen on software radios: an rtl_tcp loopback server of our own.

#include "sources/SdrSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/CliRun.h"
#include "support/RtlTcpTestServer.h"

#if defined(FARLO_HAVE_SDR)
#include "sources/RtlTcp.h"
#include "support/RdsScenario.h"
#include "support/SdrModulator.h"
#endif

namespace farlo::cli {
namespace {

// Each of these command lines fails before any connection: rtltcp needs a --freq from 65 to 108
// and a host, and --freq on an xdr URL is refused.
TEST(ListenSdrCli, CommandLinesThatNameNoRadioOrStationAreRefused) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"listen", "rtltcp://127.0.0.1:1"}, "needs --freq"},
      {{"listen", "rtltcp://127.0.0.1:1", "--freq", "120"}, "--freq wants a number from 65 to 108"},
      {{"listen", "rtltcp://:1", "--freq", "94.3"}, "names no host"},
      {{"listen", "xdr://127.0.0.1", "--freq", "94.3"}, "are for software radios"},
  };
  for (const auto& c : cases) {
    const test::CliResult r = test::RunCliCapture(c.args);
    EXPECT_EQ(r.code, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

#if defined(FARLO_HAVE_SDR)

TEST(ListenSdrCli, AnRtlTcpServerTunedToTheStationGivesIt) {
  const test::Station station{0x6201, 10, true, false, true, 0b0001};
  std::vector<test::Group> groups;
  // Five rounds of PS groups are encoded, modulated into MPX at mpx.sampleRate, and then turned
  // into 8-bit IQ at the program's SDR rate and tuning offset; the test server plays those bytes.
  for (int i = 0; i < 5; ++i)
    for (const test::Group& g : test::PsGroups(station, "FARLO FM")) groups.push_back(g);
  test::MpxOptions mpx;
  mpx.sampleRate = 228000;
  test::IqOptions iq;
  iq.sampleRate = kSdrSampleRate;
  iq.offsetHz = kSdrTuningOffset;
  test::RtlTcpTestServer server(
      test::ModulateIqU8(test::ModulateMpx(test::EncodeGroups(groups), mpx), mpx.sampleRate, iq));
  const test::CliResult r = test::RunCliCapture(
      {"listen", "rtltcp://127.0.0.1:" + std::to_string(server.Port()), "--freq", "94.3", "--seconds", "2"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out.rfind("Freq: 94.30\nPI: 6201\n", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("PS: FARLO FM\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\nLevel: "), std::string::npos) << r.out;
  // The last rtl_tcp set-frequency command (0x01) must carry 94050000 Hz, 250 kHz below the 94.3
  // MHz asked for.
  EXPECT_EQ(server.Last(0x01), 94050000u);

  // A server that does not answer in rtl_tcp form is refused with exit 1.
  test::RtlTcpTestServer garbage({}, test::RtlTcpTestServer::Behaviour::kGarbage);
  const test::CliResult bad = test::RunCliCapture(
      {"listen", "rtltcp://127.0.0.1:" + std::to_string(garbage.Port()), "--freq", "94.3", "--seconds", "1"});
  EXPECT_EQ(bad.code, 1);
  EXPECT_NE(bad.err.find("does not speak the rtl_tcp protocol"), std::string::npos) << bad.err;
}

#endif

}  // namespace
}  // namespace farlo::cli
