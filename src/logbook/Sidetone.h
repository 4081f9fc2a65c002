#pragma once
// CSidetone: the audible PI alarm. When a new PI becomes valid it plays
// "DX " and the first digit of the PI in Morse code on its own player thread;
// clearing the station state stops it. The tone itself goes through
// ITonePlayer, so the Qt layer plays it on the sound card and tests record it.
//
// Timing, with t = 60 / speed seconds (speed in characters per minute): a dot
// sounds 93·t ms, a dash 279·t ms, a blank is 186·t ms of silence; every
// element is followed by 93·t ms of silence and every character by another
// 186·t ms. Durations are truncated to whole milliseconds.
//
// Threads: StartAlarm, StopAlarm and TestAlarm are called on the user-
// interface thread; the player thread only plays. A stop takes effect after
// the element being played and its gap at the latest; a player that honours
// the stop signal ends sooner.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "rds/RdsInterfaces.h"

namespace farlo {

struct AlarmSettings;
class CConfig;

// A stop request that a waiting thread sees at once.
class CStopSignal {
 public:
  void Set();
  void Reset();
  bool IsSet() const;
  // Waits up to `milliseconds`; true when the signal was set by then.
  bool WaitFor(int milliseconds) const;

 private:
  mutable std::mutex m_mutex;
  mutable std::condition_variable m_changed;
  bool m_set = false;
};

class ITonePlayer {
 public:
  virtual ~ITonePlayer() = default;
  // Sounds `frequencyHz` for `milliseconds` and returns when the time is up;
  // called on the player thread, which it blocks. It may return early once
  // `stop` is set.
  virtual void Tone(int frequencyHz, int milliseconds, const CStopSignal& stop) = 0;
  // Silence for `milliseconds`; by default a wait that ends early on a stop.
  virtual void Silence(int milliseconds, const CStopSignal& stop) { stop.WaitFor(milliseconds); }
  // Called on the thread that starts an alarm, before the player thread
  // runs; a player may open its output here, the first time a tone is due.
  virtual void Prepare() {}
  // False when tones are only silent pauses (no sound output); known after
  // Prepare.
  virtual bool HasOutput() const { return true; }
};

// The Morse pattern of a character: "." and "-" for "0"-"9" and "A"-"Z",
// a single blank for everything else.
std::string_view MorsePattern(char c);

// Element durations in whole milliseconds for a speed in characters per
// minute (above 0).
struct MorseTiming {
  int dot = 93;
  int dash = 279;
  int blank = 186;
  int elementGap = 93;
  int characterGap = 186;
};
MorseTiming MorseTimingFor(int speed);

inline constexpr std::string_view kTestAlarmText = "DX DX ";

class CSidetone final : public IRdsAlarm {
 public:
  // The player must outlive the object.
  explicit CSidetone(ITonePlayer& player);
  ~CSidetone() override;
  CSidetone(const CSidetone&) = delete;
  CSidetone& operator=(const CSidetone&) = delete;

  // The document's alarm settings (SidetoneOn and the barring list) and the
  // settings store that SidetoneFreq and SidetoneSpeed are read from when an
  // alarm starts (without a store, the document's values). Without a
  // document no alarm plays. Both must outlive the object or be reset.
  void SetDocument(const AlarmSettings* alarms, const CConfig* config = nullptr);

  // A new PI is valid: plays "DX " and its first digit unless the alarm is
  // off, the PI is barred or the speed is not above 0. A playing alarm is
  // stopped first. Returns true when an alarm started.
  bool StartAlarm(const std::string& piText);
  // Ends the alarm and waits until the player thread has ended.
  void StopAlarm();
  // The "Test" button: plays "DX DX " with the values typed on the page,
  // unless an alarm is playing or there is no document.
  bool TestAlarm(int speed, int frequency);
  // Plays any text (the building block of the three above).
  bool Play(std::string_view text, int speed, int frequency);
  bool IsPlaying() const { return m_playing.load(); }
  // Whether the alarm is heard: false without a sound output.
  bool HasOutput() const { return m_player.HasOutput(); }

  // IRdsAlarm: the decoder's new-PI and clear.
  void Start(const std::string& piText) override { StartAlarm(piText); }
  void Stop() override { StopAlarm(); }

 private:
  void Run(const std::string& text, MorseTiming timing, int frequency);
  void JoinFinished();

  ITonePlayer& m_player;
  const AlarmSettings* m_alarms = nullptr;
  const CConfig* m_config = nullptr;
  CStopSignal m_stop;
  std::atomic<bool> m_playing{false};
  std::thread m_thread;
};

}  // namespace farlo
