/*
 * Plays a text as Morse tones on a separate thread through an ITonePlayer and stops it through a
 * shared CStopSignal. Play stops any running thread, resets the signal and starts Run with its own
 * copy of the text. StopAlarm sets the signal and joins the thread. StartAlarm and TestAlarm
 * decide whether to play and with which speed and frequency, then hand over to Play.
 */
#include "logbook/Sidetone.h"

#include <array>
#include <chrono>

#include "config/Config.h"
#include "config/DocumentSettings.h"
#include "config/SettingIds.h"
#include "logbook/PiBarring.h"

namespace farlo {

namespace {

constexpr std::array<std::string_view, 10> kDigits = {"-----", ".----", "..---", "...--", "....-",
                                                      ".....", "-....", "--...", "---..", "----."};
constexpr std::array<std::string_view, 26> kLetters = {
    ".-", "-...", "-.-.", "-..",  ".",   "..-.", "--.", "....", "..",   ".---", "-.-",  ".-..", "--",
    "-.", "---",  ".--.", "--.-", ".-.", "...",  "-",   "..-",  "...-", ".--",  "-..-", "-.--", "--..",
};

}  // namespace

// The waiters are notified after the lock is released. WaitFor rechecks m_set under the lock, so a
// Set that comes just before a wait begins is still seen.
void CStopSignal::Set() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_set = true;
  }
  m_changed.notify_all();
}

// Reset wakes no one. Play calls it after the previous thread has been joined and before the next
// one starts.
void CStopSignal::Reset() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_set = false;
}

bool CStopSignal::IsSet() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_set;
}

// A zero or negative wait returns the current state without blocking. The predicate form ignores
// spurious wakeups and, at the timeout, returns m_set as it is then.
bool CStopSignal::WaitFor(int milliseconds) const {
  std::unique_lock<std::mutex> lock(m_mutex);
  if (milliseconds <= 0) return m_set;
  return m_changed.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_set; });
}

// Characters are looked up by their offset from '0' or 'A'. Lowercase letters, space and
// everything else give a single blank, which Run plays as a silence of blank length.
std::string_view MorsePattern(char c) {
  if (c >= '0' && c <= '9') return kDigits[static_cast<std::size_t>(c - '0')];
  if (c >= 'A' && c <= 'Z') return kLetters[static_cast<std::size_t>(c - 'A')];
  return " ";
}

// A speed of 0 or below keeps the struct's defaults, which equal speed 60 (t = 1). Speed 30 gives
// t = 2: dot 186, dash 558, blank 372, element gap 186 and character gap 372 ms.
MorseTiming MorseTimingFor(int speed) {
  MorseTiming m;
  if (speed <= 0) return m;
  const double t = 60.0 / speed;
  m.dot = static_cast<int>(93.0 * t);
  m.dash = static_cast<int>(279.0 * t);
  m.blank = static_cast<int>(186.0 * t);
  m.elementGap = static_cast<int>(93.0 * t);
  m.characterGap = static_cast<int>(186.0 * t);
  return m;
}

CSidetone::CSidetone(ITonePlayer& player) : m_player(player) {}

// The player thread uses m_player and m_stop, so it is joined here, before the members are
// destroyed.
CSidetone::~CSidetone() { StopAlarm(); }

void CSidetone::SetDocument(const AlarmSettings* alarms, const CConfig* config) {
  m_alarms = alarms;
  m_config = config;
}

bool CSidetone::StartAlarm(const std::string& piText) {
  // A new PI always ends the previous alarm, even when it plays none itself.
  StopAlarm();
  if (m_alarms == nullptr || m_alarms->sidetoneOn == 0) return false;
  if (IsPiBarred(m_alarms->piBarring, piText)) return false;
  // When a settings store is set, it supplies both speed and frequency. The on switch and the
  // barring list always come from the document.
  const int frequency = m_config ? m_config->ReadIntSetting(setting::SidetoneFreq) : m_alarms->sidetoneFreq;
  const int speed = m_config ? m_config->ReadIntSetting(setting::SidetoneSpeed) : m_alarms->sidetoneSpeed;
  std::string text = "DX ";
  // Only the first character of the PI is sent. An empty PI plays "DX " alone.
  if (!piText.empty()) text += piText[0];
  return Play(text, speed, frequency);
}

// With no thread running, this only sets the signal, and Play resets it before the next start.
void CSidetone::StopAlarm() {
  m_stop.Set();
  if (m_thread.joinable()) m_thread.join();
  m_playing = false;
}

bool CSidetone::TestAlarm(int speed, int frequency) {
  // m_playing turns true before the thread starts, so a test cannot cut off an alarm that has just
  // begun.
  if (IsPlaying() || m_alarms == nullptr) return false;
  return Play(kTestAlarmText, speed, frequency);
}

bool CSidetone::Play(std::string_view text, int speed, int frequency) {
  // Stopping first leaves m_thread unjoinable. Assigning a new thread to a joinable std::thread
  // would terminate the program.
  StopAlarm();
  // A speed of 0 would make every element endless; the setup page keeps the
  // stored value above 0, and this keeps a hand-edited setting harmless.
  if (speed <= 0 || frequency <= 0) return false;
  m_player.Prepare();
  // The reset follows the join and precedes the start, so the new thread never sees the old stop.
  // m_playing is already true when Play returns true.
  m_stop.Reset();
  m_playing = true;
  // std::thread copies its arguments, so the thread owns this std::string even if the caller's
  // view goes away.
  m_thread = std::thread(&CSidetone::Run, this, std::string(text), MorseTimingFor(speed), frequency);
  return true;
}

// For "DX ", D plays dash, dot, dot, each followed by an element gap, then a character gap. The
// trailing space plays a blank, an element gap and a character gap.
void CSidetone::Run(const std::string& text, MorseTiming timing, int frequency) {
  for (char c : text) {
    for (char element : MorsePattern(c)) {
      if (element == '.') {
        m_player.Tone(frequency, timing.dot, m_stop);
      } else if (element == '-') {
        m_player.Tone(frequency, timing.dash, m_stop);
      } else {
        m_player.Silence(timing.blank, m_stop);
      }
      m_player.Silence(timing.elementGap, m_stop);
      // The stop is checked after each element and its gap. A stop returns at once and skips the
      // character gap.
      if (m_stop.IsSet()) {
        m_playing = false;
        return;
      }
    }
    m_player.Silence(timing.characterGap, m_stop);
    if (m_stop.IsSet()) break;
  }
  m_playing = false;
}

}  // namespace farlo
