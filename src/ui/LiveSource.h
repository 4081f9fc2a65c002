#pragma once
// Every source the frame reads, behind one class. The serial port path (a
// port, a replayed capture, bits or hex groups; see sources/SourceDevice.h) is one
// kind; the others deliver whole groups rather than a bit clock:
//
//   xdr-serial:PORT              an XDR receiver on a (USB) serial port
//   xdr://[password@]host[:port] a tuner server on the network
//   xdr-file:FILE                a recorded XDR line log, replayed at the pace
//                                a receiver reports (groups ~11 a second)
//   hex:-  hex:FIFO              group lines from standard input or a named
//                                pipe, taken as they arrive (an SDR decoder's
//                                output); a plain hex:FILE stays a replay
//   mpx:FILE  mpx:-  mpx:FIFO    the FM multiplex as raw S16LE, demodulated
//                                here (a file at real time)
//   rtltcp://host[:port]         an rtl_tcp server, tuned as a receiver
//   rtlsdr:INDEX|SERIAL          an RTL-SDR dongle, tuned as a receiver
//
// Each reads on a thread of its own and puts the blocks onto the decoder's
// queue; the queue tells the view to drain, as for the serial port. The
// transports are the core's (sources/); these classes only start and stop
// them and turn their end or failure into the signals below.

#include <QObject>
#include <QString>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace farlo {

class CBlockSync;
class CRdsDecoder;
class CSerialPort;
class CTunerMonitor;
class ICaptureReplayHooks;

class CLiveSource : public QObject {
  Q_OBJECT

 public:
  ~CLiveSource() override = default;

  // Starts reading. False, with the reason in `error`, when the source
  // cannot be used at all; a connection that fails later ends in Failed().
  virtual bool Open(std::string& error) = 0;
  // Ends the reader and waits for it; nothing is delivered afterwards.
  virtual void Stop() = 0;
  // Asks the receiver to tune to `khz`; false when this source cannot tune
  // (or is not connected yet). The receiver's own report then retunes.
  virtual bool Tune(std::int32_t /*khz*/) { return false; }
  virtual bool CanTune() const { return false; }
  // False for a source that reports no tuning of its own (a software radio):
  // the display then follows the frequency asked for.
  virtual bool ReportsTuning() const { return true; }
  // False for a source that never reports the tuned frequency (group lines
  // from an SDR pipe): the frequency shown is then only what was typed.
  virtual bool KnowsFrequency() const { return true; }
  // The signal level the receiver last reported, in dBf.
  virtual bool HasSignal() const { return false; }
  virtual double SignalLevel() const { return 0.0; }
  // A software radio's level, in its own words ("-23.5 dBFS, RDS SNR 14.2
  // dB"); "" for the others.
  virtual std::string LevelText() const { return {}; }
  // The history of good and lost blocks the RDS quality comes from, when
  // the source keeps one.
  virtual CBlockSync* QualityHistory() { return nullptr; }
  // Why a reader thread stopped by itself (the receiver was unplugged), or
  // "" while it runs; polled by the frame's status update.
  virtual std::string ReaderFailure() const { return {}; }
  // The serial reader of a source read through one (a port, a replayed
  // recording), else nullptr.
  virtual CSerialPort* SerialPort() { return nullptr; }

  // For the status bar: "XDR receiver on /dev/ttyUSB0", ...
  const std::string& Description() const { return m_description; }

 signals:
  // Queued to the user-interface thread; nothing more arrives after either.
  void Failed(const QString& reason);
  void Ended();

 protected:
  std::string m_description;
};

// True when `source` names one of the kinds above.
bool IsLiveSource(const std::string& source);

struct LiveSourceLinks {
  CRdsDecoder* decoder = nullptr;
  CTunerMonitor* tuner = nullptr;
  // How long a serial receiver needs after its reset (tests shorten it).
  std::chrono::milliseconds serialResetTime{2500};
  // The serial port path: the port of the settings when the source text is
  // empty, who hears of a replay's end, and whether the tuner words are
  // being recorded (a "Remote test" that is open goes on through a reopened
  // port).
  std::string storedPortName;
  ICaptureReplayHooks* replayHooks = nullptr;
  bool recordTunerWords = false;
};

// nullptr, with the reason in `error`, when `source` is malformed (an
// address that does not parse, an empty path).
std::unique_ptr<CLiveSource> CreateLiveSource(const std::string& source, const LiveSourceLinks& links,
                                              std::string& error);

// Any source: the kinds above, or the serial port path (a port, a replayed
// capture, bits or hex groups; see sources/SourceDevice.h) behind the same class.
std::unique_ptr<CLiveSource> CreateSource(const std::string& source, const LiveSourceLinks& links, std::string& error);

}  // namespace farlo
