/*
 * Checks how ParseSource turns a source text into a ParsedSource: its kind, target, shown name and
 * error text, and, for a tuner server, its host, port and password. A table covers each prefix,
 * and a text with no known prefix is kept whole as a serial port name. Further tests check the
 * error each malformed text gives, and which kinds IsLiveSourceKind and IsSdrSourceKind accept. On
 * POSIX systems a named pipe in the temp directory shows that the hex kind depends on what the
 * path is on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "sources/ParsedSource.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace farlo {
namespace {

// Every case expects an empty error, so the table holds only accepted texts. "bits:a:b.txt" shows
// that only the first colon ends the prefix, and "hex:" shows that an empty hex target is still
// accepted.
TEST(ParseSource, EveryTextNamesItsKindTargetAndShownName) {
  struct Case {
    const char* text;
    SourceKind kind;
    const char* target;
    const char* shown;
  };
  const Case cases[] = {
      {"", SourceKind::kSerialPort, "", ""},
      {"COM1", SourceKind::kSerialPort, "COM1", "COM1"},
      {"/dev/ttyUSB0", SourceKind::kSerialPort, "/dev/ttyUSB0", "/dev/ttyUSB0"},
      // An unknown prefix is a port name as it stands.
      {"serial:COM2", SourceKind::kSerialPort, "serial:COM2", "serial:COM2"},
      {"capture:data/demo/session.cap", SourceKind::kCaptureReplay, "data/demo/session.cap",
       "capture:data/demo/session.cap"},
      {"bits:a:b.txt", SourceKind::kBitReplay, "a:b.txt", "bits:a:b.txt"},
      {"hex:groups.hex", SourceKind::kHexReplay, "groups.hex", "hex:groups.hex"},
      {"hex:", SourceKind::kHexReplay, "", "hex:"},
      {"hex:-", SourceKind::kHexStream, "-", "hex:-"},
      {"xdr-serial:/dev/ttyACM0", SourceKind::kXdrSerial, "/dev/ttyACM0", "xdr-serial:/dev/ttyACM0"},
      {"xdr-file:log.txt", SourceKind::kXdrFile, "log.txt", "xdr-file:log.txt"},
      {"xdr://example.net:7374", SourceKind::kXdrServer, "example.net:7374", "xdr://example.net:7374"},
      // The password never shows, even one that holds '@'.
      {"xdr://p@ss@example.net", SourceKind::kXdrServer, "p@ss@example.net", "tuner server example.net"},
      {"mpx:fm.wav", SourceKind::kMpxReplay, "fm.wav", "mpx:fm.wav"},
      {"mpx:fm.raw,rate=228000", SourceKind::kMpxReplay, "fm.raw", "mpx:fm.raw,rate=228000"},
      {"mpx:-", SourceKind::kMpxStream, "-", "mpx:-"},
      {"rtltcp://127.0.0.1:1234", SourceKind::kRtlTcp, "127.0.0.1:1234", "rtl_tcp server 127.0.0.1:1234"},
      {"rtlsdr:0", SourceKind::kRtlSdr, "0", "RTL-SDR 0"},
  };
  // Each failing expectation prints the source text, so a bad row can be told apart from the
  // others.
  for (const Case& c : cases) {
    const ParsedSource chosen = ParseSource(c.text);
    EXPECT_EQ(chosen.kind, c.kind) << c.text;
    EXPECT_EQ(chosen.target, c.target) << c.text;
    EXPECT_EQ(chosen.displayName, c.shown) << c.text;
    EXPECT_EQ(chosen.error, "") << c.text;
  }
}

TEST(ParseSource, ATunerServerCarriesItsAddressAndItsFaults) {
  // The password comes before the '@' and the IPv6 host is in brackets. The shown name drops the
  // password but keeps the brackets.
  const ParsedSource chosen = ParseSource("xdr://secret@[::1]:7000");
  EXPECT_EQ(chosen.server.host, "::1");
  EXPECT_EQ(chosen.server.port, 7000);
  EXPECT_EQ(chosen.server.password, "secret");
  EXPECT_EQ(chosen.displayName, "tuner server [::1]:7000");

  // Port 0 falls outside 1 to 65535 and is refused.
  EXPECT_EQ(ParseSource("xdr://host:0").error, "the port of a tuner server is a number from 1 to 65535");
  EXPECT_EQ(ParseSource("xdr://").error, "the tuner server's host name is missing");
  // An IPv6 address without brackets is refused, and the error shows the bracketed form.
  EXPECT_EQ(ParseSource("xdr://::1").error, "a numeric IPv6 address is written in brackets: xdr://[::1]:7373");
}

TEST(ParseSource, ALiveSourceWithoutPortOrFileIsAnError) {
  for (const char* text : {"xdr-serial:", "xdr-file:"})
    EXPECT_EQ(ParseSource(text).error, "the source names no port or file") << text;
  EXPECT_EQ(ParseSource("mpx:").error, "the source names no port or file");
  EXPECT_EQ(ParseSource("rtlsdr:").error, "the source names no port or file");
  EXPECT_EQ(ParseSource("rtltcp://").error, "the address names no host (rtltcp://HOST[:PORT])");
  // 48000 is below the 120000 Hz minimum, so the rate is refused and quoted back in the error.
  EXPECT_EQ(ParseSource("mpx:a.raw,rate=48000").error,
            "the rate must be a whole number of Hz from 120000 to 2000000, not '48000'");
  // A rate inside the range is stored as a double in sampleRate.
  EXPECT_EQ(ParseSource("mpx:a.raw,rate=228000").sampleRate, 228000.0);
  // A replay without a file is left to opening it, which names the reason.
  EXPECT_EQ(ParseSource("capture:").error, "");
}

TEST(ParseSource, OnlyLiveKindsReadOnTheirOwnThread) {
  EXPECT_TRUE(IsLiveSourceKind(SourceKind::kXdrServer));
  EXPECT_TRUE(IsLiveSourceKind(SourceKind::kXdrSerial));
  EXPECT_TRUE(IsLiveSourceKind(SourceKind::kXdrFile));
  EXPECT_TRUE(IsLiveSourceKind(SourceKind::kHexStream));
  // Every SDR kind is also live.
  for (SourceKind sdr : {SourceKind::kMpxReplay, SourceKind::kMpxStream, SourceKind::kRtlTcp, SourceKind::kRtlSdr}) {
    EXPECT_TRUE(IsLiveSourceKind(sdr));
    EXPECT_TRUE(IsSdrSourceKind(sdr));
  }
  // A hex stream is live but not SDR, so the two predicates differ here.
  EXPECT_FALSE(IsSdrSourceKind(SourceKind::kHexStream));
  EXPECT_FALSE(IsLiveSourceKind(SourceKind::kHexReplay));
  EXPECT_FALSE(IsLiveSourceKind(SourceKind::kCaptureReplay));
  EXPECT_FALSE(IsLiveSourceKind(SourceKind::kBitReplay));
  EXPECT_FALSE(IsLiveSourceKind(SourceKind::kSerialPort));
}

#ifndef _WIN32
TEST(ParseSource, AHexPathThatIsANamedPipeIsAStream) {
  // The process id in the folder name keeps parallel test runs from sharing one pipe.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("farlo-chosen-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string fifo = (dir / "groups").string();
  // ASSERT stops the test if the pipe cannot be made, so the checks below never run against a
  // plain missing file.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(ParseSource("hex:" + fifo).kind, SourceKind::kHexStream);
  // A path that does not exist falls back to a hex replay.
  EXPECT_EQ(ParseSource("hex:" + (dir / "missing").string()).kind, SourceKind::kHexReplay);
  // remove_all deletes the pipe together with its folder. It is not reached when the ASSERT above
  // fails.
  std::filesystem::remove_all(dir);
}
#endif

}  // namespace
}  // namespace farlo
