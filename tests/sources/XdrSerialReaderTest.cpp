// An XDR receiver on a pseudo-terminal: the start command after the reset
// wait, reports into the decoder and the tuner, tuning commands back, and a
// receiver that is unplugged.

#ifndef _WIN32

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "rds/RdsDecoder.h"
#include "sources/PosixSerialDevice.h"
#include "sources/XdrReceiver.h"
#include "sources/XdrSerialReader.h"
#include "support/Eventually.h"
#include "support/PtyMaster.h"
#include "tuner/TunerHarness.h"
#include "tuner/TunerMonitor.h"

namespace farlo {
namespace {

using test::Eventually;

// The test plays the receiver on the master side of a pseudo-terminal, and the reader opens the
// path OpenPtyMaster filled in. The reader is declared last, after the receiver it is given, so it
// is built after the receiver and destroyed before it.
struct XdrPty : ::testing::Test {
  void SetUp() override {
    master = test::OpenPtyMaster(path);
    // A skip from SetUp still runs TearDown, which is why TearDown closes master only when it is
    // not negative.
    if (master < 0) GTEST_SKIP() << "no pseudo-terminals here";
    test::SetUpSonyOn90(tuner, {&notify, &decoder});
    decoder.ApplySettings(RdsSettings{}, false);
  }
  void TearDown() override {
    // Tests that already stopped the reader reach here too, so Stop is called a second time on
    // them.
    reader.Stop();
    if (master >= 0) close(master);
  }
  // What the receiver side reads, up to a line end, within five seconds.
  std::string ReadLine() {
    std::string line;
    char c = 0;
    // Reads one byte at a time until a newline. A poll timeout or a failed read ends the loop and
    // returns the partial text, so a missing line fails the comparison instead of hanging the
    // test.
    while (line.empty() || line.back() != '\n') {
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, 5000) <= 0 || read(master, &c, 1) != 1) break;
      line += c;
    }
    return line;
  }
  void Write(const std::string& text) {
    // The ASSERT returns only from this helper; the calling test goes on.
    ASSERT_EQ(write(master, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }

  int master = -1;
  std::string path;
  test::QueuedTunerNotifications notify;
  CTunerMonitor tuner;
  CRdsDecoder decoder;
  CXdrReceiver receiver{&decoder, &tuner};
  CXdrSerialReader reader{std::make_unique<CPosixSerialDevice>(), receiver, std::chrono::milliseconds(0)};
};

TEST_F(XdrPty, StartsTheReceiverTakesItsReportsAndTunesIt) {
  std::string error;
  ASSERT_TRUE(reader.OpenAndStart(path, error)) << error;
  // The start command is the first thing the reader writes after opening the port.
  EXPECT_EQ(ReadLine(), "x\n");
  Write("T94000\nSs40.0\nR62010408E20D544500\n");
  // Reports arrive on the reader's thread, so the test polls: the one R group gives four queued
  // blocks and the S line gives a signal.
  ASSERT_TRUE(Eventually([this] { return decoder.QueuedBlocks() == 4 && receiver.HasSignal(); }));
  EXPECT_EQ(tuner.FrequencyText(), " 94.00");
  EXPECT_TRUE(reader.Send("T95000\n"));
  EXPECT_EQ(ReadLine(), "T95000\n");
  reader.Stop();
  EXPECT_FALSE(reader.ReaderFailed());
  // After Stop the port is closed, so Send reports false.
  EXPECT_FALSE(reader.Send("T96000\n")) << "nothing is sent to a closed port";
}

TEST_F(XdrPty, AReceiverUnpluggedEndsTheReaderAndIsReported) {
  std::string error;
  ASSERT_TRUE(reader.OpenAndStart(path, error)) << error;
  EXPECT_EQ(ReadLine(), "x\n");
  // Closing the master hangs up the reader's side. master is set to -1 so TearDown does not close
  // it again.
  close(master);
  master = -1;
  EXPECT_TRUE(Eventually([this] { return reader.ReaderFailed(); }));
}

TEST(XdrSerialReader, APortThatCannotBeOpenedSaysWhy) {
  CRdsDecoder decoder;
  CXdrReceiver receiver{&decoder, nullptr};
  CXdrSerialReader reader{std::make_unique<CPosixSerialDevice>(), receiver, std::chrono::milliseconds(0)};
  std::string error;
  // The error carries the system's message for a missing file; only its "No such file" wording is
  // checked.
  EXPECT_FALSE(reader.OpenAndStart("/dev/farlo-no-such-port", error));
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;
  reader.Stop();
}

}  // namespace
}  // namespace farlo

#endif  // _WIN32
