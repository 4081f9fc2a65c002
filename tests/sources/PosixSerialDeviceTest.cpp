// The POSIX serial device on a pseudo-terminal: the character path, the
// exclusive open, and a port that disappears. A pseudo-terminal has no
// modem lines (TIOCMIWAIT and TIOCMGET fail on it), so the DSR path is
// exercised by the scripted device of SerialPortTest and on real ports only.

#ifndef _WIN32

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "rds/RdsDecoder.h"
#include "sources/PosixSerialDevice.h"
#include "sources/SerialPort.h"
#include "support/Eventually.h"
#include "support/PtyMaster.h"
#include "tuner/TunerHarness.h"
#include "tuner/TunerMonitor.h"

namespace farlo {
namespace {

TEST(PosixSerialDevice, PortNames) {
  EXPECT_EQ(PosixPortPath("COM1"), "/dev/ttyS0");
  EXPECT_EQ(PosixPortPath("COM4"), "/dev/ttyS3");
  EXPECT_EQ(PosixPortPath("/dev/ttyUSB0"), "/dev/ttyUSB0");
  EXPECT_EQ(PosixPortPath("COM5"), "");
  EXPECT_EQ(PosixPortPath("COM0"), "");
  EXPECT_EQ(PosixPortPath("com1"), "");
  EXPECT_EQ(PosixPortPath("ttyS0"), "");
  EXPECT_EQ(PosixPortPath(""), "");
}

TEST(PosixSerialDevice, PortsThatCannotBeOpened) {
  CPosixSerialDevice device;
  EXPECT_FALSE(device.Open("/dev/farlo-no-such-port"));
  EXPECT_FALSE(device.Open("COM9"));
  EXPECT_FALSE(device.Open("/dev/null"));  // not a terminal
}

using test::Eventually;

// The queued notifications, and a wait for them: the parser writes the tuner
// state first and posts after, so a posted notification means the state it
// names can be read.
class WaitableNotifications final : public test::QueuedTunerNotifications {
 public:
  void PostRetune(const RetuneRequest& request) override {
    QueuedTunerNotifications::PostRetune(request);
    Signal();
  }
  void PostTunerState(std::uint32_t which) override {
    QueuedTunerNotifications::PostTunerState(which);
    Signal();
  }
  // Waits (at most 30 s, for a loaded machine) until `count` notifications
  // of `which` have been posted.
  bool WaitForState(std::uint32_t which, std::size_t count) {
    return Wait([&] { return CountOf("state " + std::to_string(which)) >= count; });
  }
  bool WaitForRetunes(std::size_t count) {
    return Wait([&] { return PendingRetunes() >= count; });
  }

 private:
  void Signal() {
    // Taking the lock orders the post before a waiter's next look.
    { std::lock_guard lock(m_mutex); }
    m_cv.notify_all();
  }
  std::size_t CountOf(const std::string& event) {
    const auto all = Events();
    return static_cast<std::size_t>(std::count(all.begin(), all.end(), event));
  }
  // `done` reads the base's own records; a post signals only after them.
  bool Wait(const std::function<bool()>& done) {
    std::unique_lock lock(m_mutex);
    return m_cv.wait_for(lock, std::chrono::seconds(30), done);
  }

  std::mutex m_mutex;
  std::condition_variable m_cv;
};

struct PtyFixture : ::testing::Test {
  void SetUp() override {
    master = test::OpenPtyMaster(path);
    if (master < 0) GTEST_SKIP() << "no pseudo-terminals here";
    test::SetUpSonyOn90(tuner, {&notify, &decoder});
    tuner.Recorder().Start();
    auto owned = std::make_unique<CPosixSerialDevice>();
    device = owned.get();
    port = std::make_unique<CSerialPort>(std::move(owned), SerialPortLinks{&decoder, &tuner});
    port->TunerWordParser().SetRecording(true);
  }
  void TearDown() override {
    if (port) port->Stop();
    if (master >= 0) close(master);
  }

  void Send(const std::vector<std::uint8_t>& bytes) {
    ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  std::size_t Rows() const { return tuner.Recorder().RowCount(); }

  int master = -1;
  std::string path;
  WaitableNotifications notify;
  CManualClock clock;
  CTunerMonitor tuner;
  CRdsDecoder decoder{RdsDecoderLinks{nullptr, nullptr, nullptr, nullptr, &tuner, &clock}};
  CPosixSerialDevice* device = nullptr;
  std::unique_ptr<CSerialPort> port;
};

TEST_F(PtyFixture, ReceivedWordsReachTheParserOneChunkPerEvent) {
  ASSERT_TRUE(port->OpenAndStart(path));
  EXPECT_TRUE(Eventually([&] { return !device->LineWaitsWork(); })) << "a pseudo-terminal has no modem lines";

  const auto word = test::SonyFrequencyChunk(test::SonyDivider(100000));
  Send({word.begin(), word.end()});
  // The retune is posted after the frequency is stored and the row recorded.
  ASSERT_TRUE(notify.WaitForRetunes(1));
  EXPECT_EQ(Rows(), 1u);
  EXPECT_EQ(notify.RunPosted(tuner), 1);
  EXPECT_EQ(tuner.FrequencyText(), "100.00");

  // The kernel may pass a write on in pieces; with character events off
  // all 25 bytes are waiting before the reader looks.
  device->SetEventMask(serialevent::kDsr);
  std::vector<std::uint8_t> many;
  for (std::uint8_t i = 1; i <= 25; ++i) many.push_back(i);
  Send(many);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(Rows(), 1u);
  port->EnableCharacterEvents();
  ASSERT_TRUE(Eventually([&] { return Rows() >= 2; }));
  EXPECT_EQ(tuner.Recorder().RowsFrom(1).at(0).hexText, ChunkHexText(many.data(), 20));

  // The five left over were discarded: the next chunk is a word of its own.
  // The FM mode is the last value a status word sets; once its notification
  // is posted, the whole word has been taken.
  Send({0x94, 0x18, 0x00, 0x00});
  ASSERT_TRUE(notify.WaitForState(tunerchange::kFmMode, 1));
  ASSERT_EQ(Rows(), 3u);
  EXPECT_EQ(tuner.Recorder().RowsFrom(2).at(0).hexText, "94 18 00 00 ");
  EXPECT_EQ(tuner.FmModeStateText(), "Stereo");
  EXPECT_FALSE(port->ReaderFailed());

  const auto start = std::chrono::steady_clock::now();
  port->Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST_F(PtyFixture, TheOpenIsExclusive) {
  ASSERT_TRUE(port->OpenAndStart(path));
  CPosixSerialDevice second;
  if (geteuid() == 0) {
    GTEST_SKIP() << "the superuser may open an exclusive terminal anyway";
  }
  EXPECT_FALSE(second.Open(path));
}

TEST_F(PtyFixture, APortThatDisappearsEndsTheReader) {
  ASSERT_TRUE(port->OpenAndStart(path));
  Send({0x94, 0x18, 0x00, 0x00});
  ASSERT_TRUE(Eventually([&] { return Rows() == 1; }));
  close(master);  // the other end goes, as a pulled USB adapter does
  master = -1;
  EXPECT_TRUE(Eventually([&] { return port->ReaderFailed(); }));
  EXPECT_TRUE(port->Stop());
}

TEST_F(PtyFixture, CaptureOffAndOnWhileCharactersArrive) {
  ASSERT_TRUE(port->OpenAndStart(path));
  for (int i = 0; i < 20; ++i) {
    port->DisableBitCapture();
    Send({0x94, 0x18, 0x00, 0x00});
    port->EnableBitCapture();
    ASSERT_TRUE(Eventually([&] { return Rows() == static_cast<std::size_t>(i + 1); })) << i;
  }
  EXPECT_EQ(device->EventMask(), serialevent::kDsr | serialevent::kRxChar);
}

}  // namespace
}  // namespace farlo

#endif  // _WIN32
