// The Windows serial device, run under Wine or on Windows. A port that does
// not exist must fail with the system's reason and leave a device that
// refuses everything; a port that opens must stop a waiting reader at once.
// The second needs a port: FARLO_TEST_SERIAL_PORT names one (the Windows
// test script makes Wine's COM42 a pseudo-terminal: a number above 9, which
// only the device namespace reaches); without it the test is skipped.

#ifdef _WIN32

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "platform/Win32SerialDevice.h"
#include "rds/RdsDecoder.h"
#include "sources/SerialPort.h"
#include "sources/XdrByteSink.h"
#include "sources/XdrSerialReader.h"
#include "support/Eventually.h"

namespace farlo {
namespace {

TEST(Win32SerialDevice, AMissingPortFailsAndLeavesADeviceThatRefusesEverything) {
  for (const char* name : {"COM250", "\\\\.\\COM251", "NoSuchPort"}) {
    CWin32SerialDevice device;
    EXPECT_FALSE(device.Open(name)) << name;
    EXPECT_TRUE(device.LastError() == ERROR_FILE_NOT_FOUND || device.LastError() == ERROR_PATH_NOT_FOUND)
        << name << ": " << device.LastError();
    EXPECT_EQ(device.EventMask(), 0u);
    EXPECT_FALSE(device.SetEventMask(serialevent::kDsr | serialevent::kRxChar));
    std::uint32_t status = 0;
    EXPECT_FALSE(device.ModemStatus(status));
    std::uint8_t buffer[20];
    EXPECT_FALSE(device.ReadWaiting(buffer, sizeof buffer).ok);
    EXPECT_FALSE(device.PurgeInput());
    device.Stop();
    EXPECT_FALSE(device.WaitEvent().ok);
    device.Close();
    device.Close();
  }
}

TEST(Win32SerialDevice, AMissingPortStartsNoReader) {
  CSerialPort port(std::make_unique<CWin32SerialDevice>(), {});
  EXPECT_FALSE(port.OpenAndStart("COM250"));
  EXPECT_FALSE(port.IsRunning());
  EXPECT_TRUE(port.Stop());
}

// Wine's COM42 is a pseudo-terminal, which has no modem lines: there a wait
// that includes the DSR event fails at once, as on a port that cannot report
// DSR. The tests of an open port therefore watch received characters only,
// so that their waits really block.
class CCharactersOnly final : public ISerialDevice {
 public:
  explicit CCharactersOnly(std::unique_ptr<ISerialDevice> device) : m_device(std::move(device)) {}
  bool Open(const std::string& portName) override { return m_device->Open(portName); }
  void Close() override { m_device->Close(); }
  std::uint32_t EventMask() const override { return m_device->EventMask(); }
  bool SetEventMask(std::uint32_t mask) override { return m_device->SetEventMask(mask & ~serialevent::kDsr); }
  SerialWait WaitEvent() override { return m_device->WaitEvent(); }
  bool ModemStatus(std::uint32_t& status) override { return m_device->ModemStatus(status); }
  SerialRead ReadWaiting(std::uint8_t* buffer, std::size_t maxBytes) override {
    return m_device->ReadWaiting(buffer, maxBytes);
  }
  bool PurgeInput() override { return m_device->PurgeInput(); }
  void Stop() override { m_device->Stop(); }

 private:
  std::unique_ptr<ISerialDevice> m_device;
};

const char* TestPort() {
  const char* name = std::getenv("FARLO_TEST_SERIAL_PORT");
  return name != nullptr && *name != '\0' ? name : nullptr;
}

TEST(Win32SerialDevice, APortOpensAndStopEndsTheWaitingReader) {
  const char* name = TestPort();
  if (name == nullptr) GTEST_SKIP() << "FARLO_TEST_SERIAL_PORT names no port";
  {
    CWin32SerialDevice device;
    ASSERT_TRUE(device.Open(name)) << name << ": error " << device.LastError();
    EXPECT_TRUE(device.SetEventMask(serialevent::kRxChar));
    EXPECT_EQ(device.EventMask(), serialevent::kRxChar);
    std::uint8_t buffer[20];
    const SerialRead read = device.ReadWaiting(buffer, sizeof buffer);
    EXPECT_TRUE(read.ok);
    EXPECT_EQ(read.count, 0u);
    EXPECT_TRUE(device.PurgeInput());
    device.Close();
  }
  // The reader thread blocks in WaitCommEvent; switching bit capture changes
  // its event mask under it, and Stop must end it and close. Several rounds,
  // so that Stop meets the reader both before and during its wait: neither
  // may count as a failed reader.
  for (int round = 0; round < 10; ++round) {
    CRdsDecoder decoder;
    SerialPortLinks links;
    links.decoder = &decoder;
    CSerialPort port(std::make_unique<CCharactersOnly>(std::make_unique<CWin32SerialDevice>()), links);
    ASSERT_TRUE(port.OpenAndStart(name)) << "round " << round;
    EXPECT_TRUE(port.IsRunning());
    for (int change = 0; change < round; ++change) {
      EXPECT_TRUE(port.DisableBitCapture());
      EXPECT_TRUE(port.EnableBitCapture());
      std::this_thread::sleep_for(std::chrono::milliseconds(2));  // lets the reader wait again
    }
    EXPECT_FALSE(port.ReaderFailed()) << "round " << round << ": a change of the event mask ended the reader";
    EXPECT_TRUE(port.Stop());
    EXPECT_FALSE(port.IsRunning());
    EXPECT_FALSE(port.ReaderFailed()) << "round " << round;
  }
  // The port is free again.
  CWin32SerialDevice again;
  EXPECT_TRUE(again.Open(name)) << "error " << again.LastError();
}

TEST(Win32SerialDevice, StopEndsAPendingWaitAndEveryLaterOneUntilTheNextOpen) {
  const char* name = TestPort();
  if (name == nullptr) GTEST_SKIP() << "FARLO_TEST_SERIAL_PORT names no port";
  CWin32SerialDevice device;
  for (int round = 0; round < 10; ++round) {
    ASSERT_TRUE(device.Open(name)) << "round " << round << ": error " << device.LastError();
    ASSERT_TRUE(device.SetEventMask(serialevent::kRxChar));
    // Stop may come before the wait starts or while it blocks (later rounds
    // give the waiter more time); either way the wait ends as stopped.
    std::atomic<bool> stopCalled{false};
    std::atomic<bool> endedBeforeStop{false};
    std::thread waiter([&] {
      for (;;) {
        const SerialWait wait = device.WaitEvent();
        if (!wait.ok) {
          if (!stopCalled.load()) endedBeforeStop.store(true);
          return;
        }
      }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(round));
    EXPECT_TRUE(device.SetEventMask(serialevent::kRxChar));  // a mask change is no end
    std::this_thread::sleep_for(std::chrono::milliseconds(round));
    stopCalled.store(true);
    device.Stop();
    waiter.join();
    EXPECT_FALSE(endedBeforeStop.load()) << "round " << round << ": the wait failed before Stop, error "
                                         << device.LastError();
    EXPECT_FALSE(device.WaitEvent().ok) << "round " << round;
    device.Stop();
    device.Close();
  }
}

class CIgnoredBytes final : public IXdrByteSink {
 public:
  void TakeBytes(std::string_view) override {}
  void Restart() override {}
};

TEST(Win32SerialDevice, AReceiverPortsReaderWaitsUntilStoppedWithoutFailing) {
  const char* name = TestPort();
  if (name == nullptr) GTEST_SKIP() << "FARLO_TEST_SERIAL_PORT names no port";
  for (int round = 0; round < 5; ++round) {
    CIgnoredBytes sink;
    CXdrSerialReader reader(std::make_unique<CWin32SerialDevice>(), sink, std::chrono::milliseconds(0));
    std::string error;
    ASSERT_TRUE(reader.OpenAndStart(name, error)) << "round " << round << ": " << error;
    ASSERT_TRUE(test::Eventually([&] { return reader.Started(); })) << "round " << round;
    std::this_thread::sleep_for(std::chrono::milliseconds(2 * round));  // lets the reader wait
    EXPECT_FALSE(reader.ReaderFailed()) << "round " << round;
    reader.Stop();
    EXPECT_FALSE(reader.IsRunning());
    EXPECT_FALSE(reader.ReaderFailed()) << "round " << round;
  }
}

}  // namespace
}  // namespace farlo

#endif  // _WIN32
