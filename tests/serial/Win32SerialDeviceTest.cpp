// The Windows serial device, run under Wine or on Windows. A port that does
// not exist must fail with the system's reason and leave a device that
// refuses everything; a port that opens must stop a waiting reader at once.
// The second needs a port: FARLO_TEST_SERIAL_PORT names one (the Windows
// test script makes Wine's COM42 a pseudo-terminal: a number above 9, which
// only the device namespace reaches); without it the test is skipped.

#ifdef _WIN32

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/Win32SerialDevice.h"
#include "rds/RdsDecoder.h"
#include "rds/SerialPort.h"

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

TEST(Win32SerialDevice, APortOpensAndStopEndsTheWaitingReader) {
  const char* name = std::getenv("FARLO_TEST_SERIAL_PORT");
  if (name == nullptr || *name == '\0') GTEST_SKIP() << "FARLO_TEST_SERIAL_PORT names no port";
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
  // The reader thread blocks in WaitCommEvent; Stop must end it and close.
  CRdsDecoder decoder;
  SerialPortLinks links;
  links.decoder = &decoder;
  CSerialPort port(std::make_unique<CWin32SerialDevice>(), links);
  ASSERT_TRUE(port.OpenAndStart(name));
  EXPECT_TRUE(port.IsRunning());
  EXPECT_TRUE(port.Stop());
  EXPECT_FALSE(port.IsRunning());
  EXPECT_FALSE(port.ReaderFailed());
  // The port is free again.
  CWin32SerialDevice again;
  EXPECT_TRUE(again.Open(name)) << "error " << again.LastError();
}

}  // namespace
}  // namespace farlo

#endif  // _WIN32
