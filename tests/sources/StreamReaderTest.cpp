/*
 * Runs CStreamReader on a regular file, a folder, a missing path and, off Windows, a named pipe:
 * the reader hands bytes to an IStreamConsumer on its own thread, calls the consumer's Finish at
 * the end of input and the ended callback given to Open. CCollect gathers the bytes under a mutex,
 * as Take and Text can run on different threads. Each test works in a temporary folder of its own,
 * made in SetUp and removed with its contents in TearDown.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

#include "rds/RdsDecoder.h"
#include "sources/StreamReader.h"
#include "support/Eventually.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace farlo {
namespace {

class CCollect final : public IStreamConsumer {
 public:
  bool Take(std::string_view bytes) override {
    std::lock_guard lock(m_mutex);
    m_text.append(bytes);
    return true;
  }
  void Finish() override { finished = true; }
  std::string Text() {
    std::lock_guard lock(m_mutex);
    return m_text;
  }
  // Atomic, as the test reads it while another thread may set it.
  std::atomic<bool> finished{false};

 private:
  std::mutex m_mutex;
  std::string m_text;
};

class StreamReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is named after the running test so that tests never share files.
    m_dir = std::filesystem::temp_directory_path() /
            ("farlo-stream-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(m_dir);
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }
  std::filesystem::path m_dir;
};

TEST_F(StreamReaderTest, AFileIsReadToItsEndThenFinishedAndEnded) {
  // 10000 bytes arrive in more than one Take, and their concatenation must still equal the file.
  const std::string text(10000, 'x');  // more than one chunk
  std::ofstream(m_dir / "in.txt", std::ios::binary) << text;
  CCollect consumer;
  std::atomic<int> ended{0};
  CStreamReader reader((m_dir / "in.txt").string());
  std::string error;
  ASSERT_TRUE(reader.Open(
      consumer, [&] { ++ended; }, error))
      << error;
  // Eventually polls until the callback has run; exactly one call is expected.
  ASSERT_TRUE(test::Eventually([&] { return ended.load() == 1; }));
  EXPECT_TRUE(consumer.finished);
  EXPECT_EQ(consumer.Text(), text);
}

TEST_F(StreamReaderTest, AFolderOrAMissingFileIsNamedAtOpening) {
  CCollect consumer;
  std::string error;
  CStreamReader folder(m_dir.string());
  EXPECT_FALSE(folder.Open(consumer, {}, error));
  EXPECT_EQ(error, "it is a folder, not a file");
  error.clear();
  CStreamReader missing((m_dir / "missing").string());
  EXPECT_FALSE(missing.Open(consumer, {}, error));
  EXPECT_FALSE(error.empty());
}

#ifndef _WIN32
// Opening a FIFO for reading normally blocks until a writer opens it; here Open and Stop must both
// return although no writer ever comes, and neither Finish nor the ended callback may run.
TEST_F(StreamReaderTest, APipeWithoutAWriterNeitherBlocksOpeningNorStopping) {
  const std::string fifo = (m_dir / "groups").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  CCollect consumer;
  std::atomic<bool> ended{false};
  CStreamReader reader(fifo);
  std::string error;
  ASSERT_TRUE(reader.Open(
      consumer, [&] { ended = true; }, error))
      << error;
  reader.Stop();  // returns although nothing was ever written
  EXPECT_FALSE(ended);
  EXPECT_FALSE(consumer.finished);
}

TEST_F(StreamReaderTest, GroupLinesFromAPipeReachTheDecoderAndOtherLinesDoNot) {
  const std::string fifo = (m_dir / "groups").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  CRdsDecoder decoder;
  CHexGroupStream stream(&decoder);
  std::atomic<bool> ended{false};
  CStreamReader reader(fifo);
  std::string error;
  ASSERT_TRUE(reader.Open(
      stream, [&] { ended = true; }, error))
      << error;
  // A write-only open of a FIFO blocks until a reader has it open, so this returns only because
  // the reader already holds the read end.
  const int writer = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  // A header, a group in two writes, a line too long to be one.
  const std::string lines =
      "% header\n6201 0408 E2"
      "0D 5349\n" +
      std::string(300, 'F') + "\n";
  // The first write ends inside the group line, so the two pieces must be joined into one line
  // before parsing.
  ASSERT_EQ(::write(writer, lines.data(), 20), 20);
  ASSERT_EQ(::write(writer, lines.data() + 20, lines.size() - 20), static_cast<ssize_t>(lines.size() - 20));
  ::close(writer);
  ASSERT_TRUE(test::Eventually([&] { return ended.load(); }));
  // The header line and the 300-character line give nothing; the one group gives its four blocks.
  EXPECT_EQ(decoder.QueuedBlocks(), 4u);
}
#endif

}  // namespace
}  // namespace farlo
