// The main window reading live receivers: what they report reaches the view
// (PI, PS, the signal level), a tune typed by the listener goes to the
// receiver as a command, failures name the source and the reason and the
// program runs on, and the choice is kept for the next start.

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "config/SourceSetting.h"
#include "ui/AppFixture.h"
#include "ui/FarloDoc.h"
#include "ui/FrequencyDlg.h"
#include "ui/LiveSource.h"
#include "ui/MainFrame.h"
#include "ui/SignalLevelLabel.h"
#include "ui/TimerService.h"
#include "support/XdrTestServer.h"
#if defined(FARLO_HAVE_SDR)
#include "sources/RtlTcp.h"
#include "support/RdsScenario.h"
#include "support/RtlTcpTestServer.h"
#include "support/SdrModulator.h"
#endif

#ifndef _WIN32
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace farlo::test {
namespace {

// One R report: blocks A B C D and an error byte of class 0 for each.
QByteArray GroupLine(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
  char line[32];
  std::snprintf(line, sizeof line, "R%04X%04X%04X%04X00\n", a, b, c, d);
  return QByteArray(line);
}

// The four 0A groups of a PS, twice (the PI is adopted at the third A block).
QByteArray PsLines(std::uint16_t pi, const char* ps) {
  QByteArray out;
  for (int round = 0; round < 2; ++round) {
    for (std::uint16_t seg = 0; seg < 4; ++seg) {
      const auto chars = static_cast<std::uint16_t>((static_cast<unsigned char>(ps[2 * seg]) << 8) |
                                                    static_cast<unsigned char>(ps[2 * seg + 1]));
      out += GroupLine(pi, static_cast<std::uint16_t>(0x0408 | seg), 0xE341, chars);
    }
  }
  return out;
}

QByteArray StationScript() { return "T94000\nSs41.5,0,0\nP6202\n" + PsLines(0x6202, "PUHE    "); }

std::size_t Occurrences(const std::string& text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

std::string ServerSource(const TestServer& server, const std::string& password) {
  return "xdr://" + password + "@127.0.0.1:" + std::to_string(server.Address(password).port);
}

// Waits, handling events, until `condition` holds (at most 30 s, generous
// for a loaded machine; a condition that holds ends the wait at once).
// QTest's QTRY macros only return on a timeout, which GoogleTest would not
// count as a failure.
template <typename Condition>
bool WaitUntil(Condition condition) {
  return QTest::qWaitFor(condition, 30000);
}

class LiveSourceTest : public AppFixture {
 protected:
  CFarloApp& StartOn(const std::string& source) {
    LaunchOptions options;
    options.source = source;
    options.serialResetTime = std::chrono::milliseconds(10);
    return Start(options);
  }
  // Started without --source: the source kept in the settings, if any.
  CFarloApp& StartWithStoredSource() {
    LaunchOptions options;
    options.openPort = true;
    options.tonePlayer = &m_player;
    m_app = std::make_unique<CFarloApp>(m_store, CProgramFolder(Folder()), options, &m_prompts);
    m_started = m_app->InitInstance();
    QApplication::processEvents();
    return *m_app;
  }
  CMainFrame& Frame() { return *m_app->Frame(); }
  // The listener types a frequency into the "Frequency" dialog.
  void TypeFrequency(const QString& typed) {
    QTimer::singleShot(0, [typed] {
      auto* dlg = qobject_cast<CFrequencyDlg*>(QApplication::activeModalWidget());
      if (dlg == nullptr) return;
      dlg->findChild<QLineEdit*>("edit1029")->setText(typed);
      dlg->accept();
    });
    View().FrequencyEntry("");
  }
  CSignalLevelLabel* Level() { return View().SignalLevel(); }
};

TEST_F(LiveSourceTest, ATunerServerShowsItsStationAndTheSignalLevel) {
  TestServer server("secret", StationScript().toStdString());
  StartOn(ServerSource(server, "secret"));
  ASSERT_TRUE(m_started);
  EXPECT_TRUE(Frame().SourceText().contains("tuner server 127.0.0.1")) << Frame().SourceText().toStdString();
  ASSERT_TRUE(WaitUntil([&] { return Panel(ctl::kPi) == QString("6202"); }));
  ASSERT_TRUE(WaitUntil([&] { return Panel(ctl::kPs) == QString("PUHE    "); }));
  EXPECT_EQ(m_app->Doc().FrequencyText(), " 94.00");
  // The level comes with the quality timer's tick.
  ASSERT_TRUE(WaitUntil([&] { return Level()->isVisible(); }));
  EXPECT_EQ(Level()->text(), "Signal 41.5 dBf");
  // The RDS quality counts the reported blocks.
  ASSERT_TRUE(WaitUntil([&] { return !Panel(ctl::kQuality).isEmpty() && Panel(ctl::kQuality) != "0"; }));
  EXPECT_TRUE(m_prompts.messages.empty());
}

#if defined(FARLO_HAVE_SDR)
// An rtl_tcp server serving a station's IQ: the station shows with the
// radio's level, and the Frequency dialog retunes the radio and the display.
TEST_F(LiveSourceTest, AnRtlTcpServerIsTunedLikeAReceiver) {
  const Station station{0x6201, 10, true, false, true, 0b0001};
  std::vector<Group> groups;
  for (int i = 0; i < 5; ++i)
    for (const Group& g : PsGroups(station, "FARLO FM")) groups.push_back(g);
  MpxOptions mpx;
  mpx.sampleRate = 228000;
  IqOptions iq;
  iq.sampleRate = kSdrSampleRate;
  iq.offsetHz = kSdrTuningOffset;
  RtlTcpTestServer server(ModulateIqU8(ModulateMpx(EncodeGroups(groups), mpx), mpx.sampleRate, iq));
  StartOn("rtltcp://127.0.0.1:" + std::to_string(server.Port()));
  ASSERT_TRUE(m_started);
  EXPECT_TRUE(Frame().SourceText().contains("rtl_tcp server 127.0.0.1")) << Frame().SourceText().toStdString();
  ASSERT_TRUE(WaitUntil([&] { return Panel(ctl::kPi) == QString("6201"); }));
  ASSERT_TRUE(WaitUntil([&] { return Panel(ctl::kPs) == QString("FARLO FM"); }));
  ASSERT_TRUE(WaitUntil([&] { return Level()->isVisible(); }));
  EXPECT_TRUE(Level()->text().contains("dBFS, RDS SNR")) << Level()->text().toStdString();
  TypeFrequency("101.1");
  ASSERT_TRUE(WaitUntil([&] { return server.Last(0x01) == 101100000u - 250000u; }));
  EXPECT_EQ(m_app->Doc().FrequencyText(), "101.10");
  EXPECT_TRUE(m_prompts.messages.empty());
}
#endif

#if defined(FARLO_HAVE_SDR)
// A recording of the multiplex with a header plays at its own rate, shows
// the station with the radio's level, and ends as other recordings do.
TEST_F(LiveSourceTest, AWavRecordingOfTheMultiplexShowsItsStationAndEnds) {
  const Station station{0x6201, 10, true, false, true, 0b0001};
  std::vector<Group> groups;
  for (int i = 0; i < 4; ++i)
    for (const Group& g : PsGroups(station, "FARLO FM")) groups.push_back(g);
  MpxOptions mpx;
  mpx.sampleRate = 192000;
  const std::vector<std::uint8_t> wav = MpxWavBytes(ModulateMpx(EncodeGroups(groups), mpx), 192000);
  WriteFile("station.wav", std::string(wav.begin(), wav.end()));
  StartOn("mpx:" + (Folder() / "station.wav").string());
  ASSERT_TRUE(m_started);
  ASSERT_TRUE(WaitUntil([&] { return Panel(ctl::kPs) == QString("FARLO FM"); }));
  EXPECT_EQ(Panel(ctl::kPi), QString("6201"));
  ASSERT_TRUE(WaitUntil([&] { return Frame().SourceText().endsWith(" - ended"); }));
  EXPECT_TRUE(m_prompts.messages.empty());
}
#endif

TEST_F(LiveSourceTest, AWrongPasswordNamesTheReasonAndTheProgramRunsOn) {
  TestServer server("secret", StationScript().toStdString());
  StartOn(ServerSource(server, "guess"));
  ASSERT_TRUE(m_started);
  ASSERT_TRUE(WaitUntil([&] { return m_prompts.messages.size() == std::size_t{1}; }));
  EXPECT_TRUE(m_prompts.messages[0].contains("refused the password")) << m_prompts.messages[0].toStdString();
  EXPECT_TRUE(m_prompts.messages[0].contains("127.0.0.1"));
  EXPECT_TRUE(Frame().SourceText().endsWith(" - failed")) << Frame().SourceText().toStdString();
  EXPECT_FALSE(Level()->isVisible());
  // Still running: the listener's own retune works here.
  TypeFrequency("97.5");
  ASSERT_TRUE(WaitUntil([&] { return m_app->Doc().FrequencyText() == std::string(" 97.50"); }));
}

TEST_F(LiveSourceTest, AServerThatNeverAnswersOrDoesNotExistIsReported) {
  // Nobody listens on the port of a closed server.
  quint16 port = 0;
  {
    TestServer gone("secret");
    port = static_cast<quint16>(gone.Address("").port);
  }
  StartOn("xdr://secret@127.0.0.1:" + std::to_string(port));
  ASSERT_TRUE(WaitUntil([&] { return m_prompts.messages.size() == std::size_t{1}; }));
  EXPECT_TRUE(m_prompts.messages[0].contains("Cannot connect to the tuner server at 127.0.0.1"))
      << m_prompts.messages[0].toStdString();
  EXPECT_TRUE(m_prompts.messages[0].contains("Reconnect source"));
}

TEST_F(LiveSourceTest, AMalformedServerAddressIsNamedWithoutItsPassword) {
  StartOn("xdr://hush@127.0.0.1:port");
  ASSERT_EQ(m_prompts.messages.size(), std::size_t{1});
  EXPECT_TRUE(m_prompts.messages[0].contains("tuner server 127.0.0.1:port: ")) << m_prompts.messages[0].toStdString();
  EXPECT_FALSE(m_prompts.messages[0].contains("hush"));
  EXPECT_FALSE(Frame().SourceText().contains("hush"));
}

TEST_F(LiveSourceTest, TuningFromTheFrequencyDialogSendsTheTuneCommand) {
  TestServer server("secret", StationScript().toStdString());
  StartOn(ServerSource(server, "secret"));
  ASSERT_TRUE(WaitUntil([&] { return Panel(ctl::kPi) == QString("6202"); }));
  TypeFrequency("101.1");
  ASSERT_TRUE(WaitUntil([&] { return server.Received().find("T101100\n") != std::string::npos; }));
  // Asked, not done: the receiver's report moves the display, not the dialog.
  EXPECT_EQ(m_app->Doc().FrequencyText(), " 94.00");
}

// A receiver takes any number in its tune command, so a frequency outside
// the band (from a station list or a quick key) must never reach it.
TEST_F(LiveSourceTest, AFrequencyOutsideTheBandIsNeverSentToTheReceiver) {
  TestServer server("secret", StationScript().toStdString());
  StartOn(ServerSource(server, "secret"));
  ASSERT_TRUE(WaitUntil([&] { return Panel(ctl::kPi) == QString("6202"); }));
  const std::size_t commandsBefore = Occurrences(server.Received(), "\nT");
  for (const char* text : {"120.00", " 76.50", " 87.49", "108.01"}) Frame().TuneLiveSource(text);
  // The command after them arrives on the same connection, so once it is
  // there any earlier one would be too.
  Frame().TuneLiveSource("108.00");
  ASSERT_TRUE(WaitUntil([&] { return server.Received().find("T108000\n") != std::string::npos; }));
  EXPECT_EQ(Occurrences(server.Received(), "\nT"), commandsBefore + 1) << server.Received();
  EXPECT_EQ(m_app->Doc().FrequencyText(), " 94.00");
}

#ifndef _WIN32
// The password from the environment, off the command line, reaches the
// server and is kept for the next start apart from the settings.
TEST_F(LiveSourceTest, APasswordFromTheEnvironmentIsUsedAndKeptApart) {
  TestServer server("secret", StationScript().toStdString());
  ASSERT_EQ(::setenv("FARLO_XDR_PASSWORD", "secret", 1), 0);
  StartOn("xdr://127.0.0.1:" + std::to_string(server.Address("").port));
  ::unsetenv("FARLO_XDR_PASSWORD");
  ASSERT_TRUE(WaitUntil([&] { return Panel(ctl::kPi) == QString("6202"); }));
  EXPECT_EQ(m_store.ReadString("Source", "Address"), "127.0.0.1:" + std::to_string(server.Address("").port));
  EXPECT_EQ(m_store.ReadSecret(kSourcePasswordSecret), "secret");
  EXPECT_TRUE(m_prompts.messages.empty());
}
#endif

TEST_F(LiveSourceTest, TheServerChoiceIsKeptAndReadAgainAtTheNextStart) {
  {
    TestServer server("secret", StationScript().toStdString());
    StartOn(ServerSource(server, "secret"));
    EXPECT_EQ(ReadSourceSetting(m_store), ServerSource(server, "secret"));
    Frame().close();
    m_app.reset();
  }
  TestServer second("secret", StationScript().toStdString());
  // The kept choice, pointed at the new server's port as the setup sheet would.
  ASSERT_TRUE(WriteSourceSetting(m_store, ServerSource(second, "secret")));
  StartWithStoredSource();
  ASSERT_TRUE(m_started);
  ASSERT_TRUE(WaitUntil([&] { return Panel(ctl::kPi) == QString("6202"); }));
}

TEST_F(LiveSourceTest, ReconnectingAndClosingWhileConnectedEndCleanly) {
  auto server = std::make_unique<TestServer>("secret", StationScript().toStdString());
  StartOn(ServerSource(*server, "secret"));
  ASSERT_TRUE(WaitUntil([&] { return Panel(ctl::kPi) == QString("6202"); }));
  QAction* reconnect = Frame().MenuAction("&Reconnect source");
  ASSERT_NE(reconnect, nullptr);
  reconnect->trigger();
  EXPECT_EQ(Frame().PortOpenings(), 2);
  ASSERT_TRUE(WaitUntil([&] { return Level()->isVisible(); }));
  EXPECT_TRUE(m_prompts.messages.empty());
  // Connected: closing joins the network thread and aborts the socket.
  Frame().close();
  m_app.reset();
  server.reset();
}

#ifndef _WIN32

TEST_F(LiveSourceTest, AReceiverOnASerialPortIsStartedTunedAndUnplugged) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 || ptsname(master) == nullptr)
    GTEST_SKIP() << "no pseudo-terminals here";
  const std::string port = ptsname(master);
  std::string heard;
  const auto hear = [&] {
    char buffer[256];
    for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;) heard.append(buffer, static_cast<std::size_t>(n));
    return heard;
  };
  StartOn("xdr-serial:" + port);
  ASSERT_TRUE(m_started);
  EXPECT_TRUE(Frame().SourceText().contains("XDR receiver on " + QString::fromStdString(port)));
  // The receiver is started after its reset, then reports.
  ASSERT_TRUE(WaitUntil([&] { return hear().find("x\n") != std::string::npos; }));
  const QByteArray script = StationScript();
  ASSERT_EQ(::write(master, script.constData(), static_cast<std::size_t>(script.size())), script.size());
  ASSERT_TRUE(WaitUntil([&] { return Panel(ctl::kPi) == QString("6202"); }));
  ASSERT_TRUE(WaitUntil([&] { return Level()->text() == QString("Signal 41.5 dBf"); }));
  TypeFrequency("99.3");
  ASSERT_TRUE(WaitUntil([&] { return hear().find("T99300\n") != std::string::npos; }));
  // Unplugged: the status bar says so and a typed frequency changes here.
  ::close(master);
  ASSERT_TRUE(WaitUntil([&] {
    Frame().RefreshStatusPanes();
    return Frame().SourceText().contains("stopped: the receiver was unplugged");
  })) << Frame().SourceText().toStdString();
  TypeFrequency("97.5");
  ASSERT_TRUE(WaitUntil([&] { return m_app->Doc().FrequencyText() == std::string(" 97.50"); }));
  Frame().close();
  m_app.reset();
}

TEST_F(LiveSourceTest, AMissingSerialPortIsNamedWithTheSystemsReason) {
  StartOn("xdr-serial:/dev/farlo-no-such-port");
  ASSERT_EQ(m_prompts.messages.size(), std::size_t{1});
  EXPECT_TRUE(m_prompts.messages[0].contains("XDR receiver on /dev/farlo-no-such-port: "))
      << m_prompts.messages[0].toStdString();
  EXPECT_TRUE(Frame().SourceText().endsWith(" - not open"));
}

TEST_F(LiveSourceTest, GroupLinesFromANamedPipeArriveAsTheyAreWritten) {
  const std::string fifo = (Folder() / "groups.fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  StartOn("hex:" + fifo);
  ASSERT_TRUE(m_started);
  ASSERT_NE(Frame().LiveSource(), nullptr);
  const int writer = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  std::string lines = "% a note\n";
  for (int round = 0; round < 2; ++round) {
    for (int seg = 0; seg < 4; ++seg) {
      static const char* kSegments[] = {"0408 E341 4B41", "0409 E341 494B", "040A E341 5520", "040B E341 2020"};
      lines += std::string("6201 ") + kSegments[seg] + "\n";
    }
  }
  ASSERT_EQ(::write(writer, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
  ASSERT_TRUE(WaitUntil([&] { return Panel(ctl::kPi) == QString("6201"); }));
  ASSERT_TRUE(WaitUntil([&] { return Panel(ctl::kPs) == QString("KAIKU   "); }));
  // The writer goes: the source has ended, the program runs on.
  ::close(writer);
  ASSERT_TRUE(WaitUntil([&] { return Frame().SourceText().endsWith(" - ended"); }));
  EXPECT_TRUE(m_prompts.messages.empty());
}

// A line log on a named pipe: the window comes up before any writer has
// opened the pipe, and the log is read as it is written.
TEST_F(LiveSourceTest, ALineLogOnAPipeWithoutAWriterDoesNotHoldUpTheWindow) {
  const std::string fifo = (Folder() / "log.fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Should opening block after all, a writer comes after a while so the
  // test ends (and fails) instead of hanging.
  std::mutex mutex;
  std::condition_variable released;
  bool started = false;
  bool rescued = false;
  std::thread guard([&] {
    std::unique_lock lock(mutex);
    if (released.wait_for(lock, std::chrono::seconds(20), [&] { return started; })) return;
    rescued = true;
    lock.unlock();
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
  });
  StartOn("xdr-file:" + fifo);
  {
    std::lock_guard lock(mutex);
    started = true;
  }
  released.notify_all();
  guard.join();
  EXPECT_FALSE(rescued) << "the window waited for a writer";
  ASSERT_TRUE(m_started);
  const int writer = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  const QByteArray log = "T94000\nSs41.5\n" + PsLines(0x6202, "PUHE    ");
  ASSERT_EQ(::write(writer, log.constData(), static_cast<std::size_t>(log.size())), log.size());
  ASSERT_TRUE(WaitUntil([&] { return Panel(ctl::kPs) == QString("PUHE    "); }));
  ::close(writer);
  ASSERT_TRUE(WaitUntil([&] { return Frame().SourceText().endsWith(" - ended"); }));
  EXPECT_TRUE(m_prompts.messages.empty());
}

#ifdef __linux__
std::size_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// An endless input (a device, a pipe that never ends a line) is read as it
// comes: the program does not grow with it.
TEST_F(LiveSourceTest, ALineLogIsStreamedNotHeldInMemory) {
  const std::string fifo = (Folder() / "endless.fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  constexpr std::size_t kInput = std::size_t{256} << 20;
  const std::size_t before = ResidentBytes();
  std::thread writer([&] {
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return;
    const std::string chunk(64 * 1024, 'x');
    for (std::size_t sent = 0; sent < kInput;) {
      const ssize_t n = ::write(fd, chunk.data(), chunk.size());
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    ::close(fd);
  });
  StartOn("xdr-file:" + fifo);
  ASSERT_TRUE(m_started);
  // The writer is done once the reader has taken all but a pipe's worth.
  ASSERT_TRUE(WaitUntil([&] {
    Frame().RefreshStatusPanes();
    return Frame().SourceText().endsWith(" - ended");
  })) << Frame().SourceText().toStdString();
  writer.join();
  const std::size_t after = ResidentBytes();
  EXPECT_LT(after, before + (std::size_t{96} << 20)) << "grew by " << ((after - before) >> 20) << " MB";
}
#endif

#endif

// A recording that is a folder, or a replay of a pipe, is named as such
// (a replay of a pipe would hold up the window until a writer came).
TEST_F(LiveSourceTest, ARecordingThatIsNoPlainFileIsNamedAsSuch) {
  struct Case {
    std::string source;
    const char* reason;
  };
  std::vector<Case> cases = {{"xdr-file:" + Folder().string(), "it is a folder, not a file"},
                             {"bits:" + Folder().string(), "it is a folder, not a file"}};
#ifndef _WIN32
  const std::string fifo = (Folder() / "capture.fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  cases.push_back({"capture:" + fifo, "not a plain file"});
#endif
  for (const Case& c : cases) {
    m_prompts.messages.clear();
    StartOn(c.source);
    ASSERT_EQ(m_prompts.messages.size(), std::size_t{1}) << c.source;
    EXPECT_TRUE(m_prompts.messages[0].contains(c.reason)) << m_prompts.messages[0].toStdString();
    EXPECT_TRUE(Frame().SourceText().endsWith(" - not open")) << c.source;
    Frame().close();
    m_app.reset();
  }
}

TEST_F(LiveSourceTest, ARecordedLineLogIsReplayedWithItsLevel) {
  // Long enough (some five seconds) to be still playing when the level is read.
  QByteArray log = "T94000\r\nSm38.0\r\n";
  for (int i = 0; i < 8; ++i) log += PsLines(0x6202, "PUHE    ");
  WriteFile("session.xdr", log.toStdString());
  StartOn("xdr-file:" + (Folder() / "session.xdr").string());
  ASSERT_TRUE(WaitUntil([&] { return Panel(ctl::kPs) == QString("PUHE    "); }));
  ASSERT_TRUE(WaitUntil([&] { return Level()->text() == QString("Signal 38.0 dBf"); }));
  EXPECT_TRUE(Level()->isVisible());
}

TEST_F(LiveSourceTest, ARecordedLineLogEndsAndTheProgramRunsOn) {
  WriteFile("short.xdr", "T99300\nSs20.0\nR6202040BE341202000\n");
  StartOn("xdr-file:" + (Folder() / "short.xdr").string());
  ASSERT_TRUE(WaitUntil([&] { return Frame().SourceText().endsWith(" - ended"); }));
  EXPECT_EQ(m_app->Doc().FrequencyText(), " 99.30");
  // The level of a log that ended is not live: it is not shown.
  m_app->Frame()->QualityTick();
  EXPECT_FALSE(Level()->isVisible());
  // A log is no receiver: a typed frequency changes the display here.
  TypeFrequency("97.5");
  ASSERT_TRUE(WaitUntil([&] { return m_app->Doc().FrequencyText() == std::string(" 97.50"); }));
}

TEST_F(LiveSourceTest, ALineLogEndsAsAReplayDoesWithoutQualityOrLevel) {
  WriteFile("short.xdr", "T99300\nSs20.0\nR6202040BE341202000\n");
  StartOn("xdr-file:" + (Folder() / "short.xdr").string());
  ASSERT_TRUE(WaitUntil([&] { return Frame().SourceText().endsWith(" - ended"); }));
  EXPECT_FALSE(m_app->Timers().IsActive(RdsTimerId::Quality));
  EXPECT_EQ(Panel(ctl::kQuality), QString("0"));
  EXPECT_EQ(Panel(ctl::kAverage), QString("0"));
  // Without waiting for a tick that no longer comes.
  EXPECT_FALSE(Level()->isVisible());
  EXPECT_EQ(m_app->Frame()->Port(), nullptr);
}

}  // namespace
}  // namespace farlo::test
