// The rtl_tcp protocol and client, and the software radio on a loopback
// server of our own that serves generated IQ and records what it is told.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "sources/RtlTcp.h"
#include "sources/SdrSupport.h"
#include "support/Eventually.h"
#include "support/RtlTcpTestServer.h"

#if defined(FARLO_HAVE_SDR)
#include "sources/SdrRadio.h"
#include "support/RdsScenario.h"
#include "support/SdrModulator.h"
#endif

namespace farlo {
namespace {

using Server = test::RtlTcpTestServer;

TEST(RtlTcp, CommandsHeadersAndAddresses) {
  // The frequency command is five bytes: the command code, then the 32-bit value big-endian. For
  // example, 94050000 is 0x059B16D0, which gives 01 05 9B 16 D0.
  const auto frequency = rtltcp::EncodeCommand(rtltcp::Command::kFrequency, 94050000);
  EXPECT_EQ(std::vector<std::uint8_t>(frequency.begin(), frequency.end()),
            (std::vector<std::uint8_t>{0x01, 0x05, 0x9B, 0x16, 0xD0}));
  rtltcp::Header header;
  // The header literal holds NUL bytes, so its length of 12 is passed explicitly; otherwise the
  // string would end at the first NUL. The tuner type 5 and the gain count 0x1d = 29 are read as
  // big-endian words after the "RTL0" magic.
  ASSERT_TRUE(rtltcp::ParseHeader(std::string("RTL0\0\0\0\x05\0\0\0\x1d", 12), header));
  EXPECT_EQ(header.tunerType, 5u);
  EXPECT_EQ(header.gainCount, 29u);
  EXPECT_EQ(rtltcp::TunerName(header.tunerType), "R820T");
  // This reply is also 12 bytes long, so it is refused for its magic and not for its size.
  EXPECT_FALSE(rtltcp::ParseHeader("HTTP/1.0 200", header));

  // A missing port defaults to 1234, and IPv6 hosts come without their brackets. An empty host, an
  // empty or out-of-range port and an unclosed bracket are all refused.
  const struct {
    const char* text;
    const char* host;  // nullptr: refused
    int port;
  } cases[] = {
      {"rtltcp://127.0.0.1", "127.0.0.1", 1234},
      {"rtltcp://sdr.local:7000", "sdr.local", 7000},
      {"rtltcp://[::1]:1235", "::1", 1235},
      {"rtltcp://", nullptr, 0},
      {"rtltcp://host:", nullptr, 0},
      {"rtltcp://host:99999", nullptr, 0},
      {"rtltcp://[::1", nullptr, 0},
  };
  for (const auto& c : cases) {
    RtlTcpAddress address;
    std::string error;
    const bool ok = ParseRtlTcpAddress(c.text, address, error);
    EXPECT_EQ(ok, c.host != nullptr) << c.text << ": " << error;
    if (ok) {
      EXPECT_EQ(address.host, c.host) << c.text;
      EXPECT_EQ(address.port, c.port) << c.text;
    } else {
      // A refusal must always carry a reason for the user.
      EXPECT_FALSE(error.empty()) << c.text;
    }
  }

  // The DC spike at the centre stays well outside the station's channel,
  // and the station inside the band the rate covers.
  const SdrTuning tuning = PlanTuning(94300000);
  // The centre plus the offset must land exactly on the station. The offset plus 130 kHz must fit
  // within half the sample rate.
  EXPECT_EQ(tuning.centreHz + static_cast<std::uint32_t>(tuning.offsetHz), 94300000u);
  EXPECT_GE(tuning.offsetHz, 150000.0);
  EXPECT_LE(tuning.offsetHz + 130000.0, tuning.sampleRate / 2.0);
}

// Servers that close, stall or speak another protocol end in one failure
// with the reason, within the timeout.
TEST(RtlTcp, MisbehavingServersAreReported) {
  const struct {
    Server::Behaviour behaviour;
    const char* reason;
  } cases[] = {
      {Server::Behaviour::kCloseAfter, "closed the connection"},
      {Server::Behaviour::kStall, "stopped sending samples"},
      {Server::Behaviour::kGarbage, "does not speak the rtl_tcp protocol"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    // The server serves 50000 bytes of 128 and misbehaves after 30000 bytes. The kCloseAfter case
    // checks that exactly that many bytes arrived.
    Server server(std::vector<std::uint8_t>(50000, 128), c.behaviour, 30000);
    // The callbacks run on the client's thread, so the failure text and count sit behind a mutex
    // and the byte count is atomic.
    std::mutex lock;
    std::string failure;
    int failures = 0;
    std::atomic<std::size_t> received{0};
    CRtlTcpClient::Events events;
    events.samples = [&](std::string_view bytes) { received += bytes.size(); };
    events.failed = [&](const std::string& reason) {
      const std::lock_guard<std::mutex> guard(lock);
      failure = reason;
      ++failures;
    };
    CRtlTcpClient client(events);
    // The 400 ms timeout lets a stalled server be reported well inside the wait of Eventually.
    client.Open({"127.0.0.1", server.Port()}, PlanTuning(94300000), {}, std::chrono::milliseconds(400));
    ASSERT_TRUE(test::Eventually([&] {
      const std::lock_guard<std::mutex> guard(lock);
      return failures > 0;
    }));
    client.Stop();
    // The count is checked after Stop, so a second report raised during shutdown would also fail
    // the test.
    EXPECT_EQ(failures, 1);
    EXPECT_NE(failure.find(c.reason), std::string::npos) << failure;
    if (c.behaviour == Server::Behaviour::kCloseAfter) {
      EXPECT_EQ(received.load(), 30000u);
    }
  }
}

#if defined(FARLO_HAVE_SDR)

// Whole sets of PS groups are repeated until their air time reaches the given seconds, at 104 bits
// per group and 1187.5 bits/s. The result is modulated to MPX at 228 kHz, then to unsigned 8-bit
// IQ at the SDR rate and tuning offset.
std::vector<std::uint8_t> StationIq(double seconds) {
  const test::Station station{0x6201, 10, true, false, true, 0b0001};
  std::vector<test::Group> groups;
  while (static_cast<double>(groups.size()) * 104 / 1187.5 < seconds)
    for (const test::Group& g : test::PsGroups(station, "FARLO FM")) groups.push_back(g);
  test::MpxOptions mpx;
  mpx.sampleRate = 228000;
  test::IqOptions iq;
  iq.sampleRate = kSdrSampleRate;
  iq.offsetHz = kSdrTuningOffset;
  return test::ModulateIqU8(test::ModulateMpx(test::EncodeGroups(groups), mpx), mpx.sampleRate, iq);
}

TEST(SdrRadio, DecodesAnRtlTcpServerAndTunesIt) {
  Server server(StationIq(2.0));
  CSdrBlockSink sink(nullptr);
  std::mutex lock;
  std::vector<SyncedBlock> blocks;
  CBlockSync mirror;
  // The raw bits are resynchronised separately, so the blocks the radio decoded can be checked for
  // content and not just counted.
  sink.extra = [&](unsigned bit) {
    const SyncedBlock b = mirror.TakeBit(bit != 0 ? kModemRingOn : 0u);
    if (b.index == CBlockSync::kBlockNone) return;
    const std::lock_guard<std::mutex> guard(lock);
    blocks.push_back(b);
  };
  std::atomic<bool> failed{false};
  CSdrRadio radio(sink, {nullptr, [&](const std::string&) { failed = true; }});
  radio.OpenTcp({"127.0.0.1", server.Port()}, 94300000, {});
  // Waiting also ends on failure, so a broken connection fails fast instead of timing out.
  ASSERT_TRUE(test::Eventually([&] { return sink.Blocks() >= 20 || failed; }));
  EXPECT_FALSE(failed);
  {
    const std::lock_guard<std::mutex> guard(lock);
    for (const SyncedBlock& b : blocks) {
      if (b.index == CBlockSync::kBlockA) {
        EXPECT_EQ(b.word, 0x6201);
      }
    }
  }
  EXPECT_EQ(server.Last(0x02), kSdrSampleRate);
  EXPECT_EQ(server.Last(0x01), 94300000u - 250000u);
  // The default 99 tells "never sent" apart from a gain mode of 0.
  EXPECT_EQ(server.Last(0x03, 99), 0u);  // the tuner's own gain

  ASSERT_TRUE(radio.Tune(101100000));
  // Tune reaches the server asynchronously, so the test polls for the new frequency, which is
  // again 250 kHz below the station.
  EXPECT_TRUE(test::Eventually([&] { return server.Last(0x01) == 101100000u - 250000u; }));
  EXPECT_EQ(radio.StationHz(), 101100000u);
  radio.Stop();
}

#endif

}  // namespace
}  // namespace farlo
