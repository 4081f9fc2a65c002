#pragma once
// CTunerMonitor: the document's tuner. It holds the tuner record, the tuner
// state with the current frequency text and the tuner data recorder, and
// carries out frequency changes with the keep-RDS rule.
//
// Threads. The tuner-word parser calls SetTunerFrequency and the state
// setters on the serial reader thread; everything else runs on the
// user-interface thread. One mutex guards the record and the state, so
// each reader sees a whole value. A frequency change is done in two halves:
//   1. SetTunerFrequency (any thread) stores the new text at once and posts
//      a RetuneRequest through ITunerNotifications::PostRetune;
//   2. CompleteRetune (user-interface thread, when the post arrives) tells
//      the view that the station is lost, asks the decoder whether its data
//      may stay, clears it if not, and posts the frequency notification.
// So the decoder and the view are only ever touched on their own thread,
// and retunes complete in the order they were made, after every block
// queued before them.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "rds/RdsInterfaces.h"
#include "tuner/TunerRecord.h"
#include "tuner/TunerRecorder.h"

namespace farlo {

class CRdsDecoder;

// What a call changed; each bit also names the notification it posted.
namespace tunerchange {
inline constexpr std::uint32_t kFrequency = 0x01;
inline constexpr std::uint32_t kFmMode = 0x02;
inline constexpr std::uint32_t kAntenna = 0x04;
inline constexpr std::uint32_t kFilter = 0x08;
inline constexpr std::uint32_t kAttenuator = 0x10;
}  // namespace tunerchange

// When the view looks the new frequency up in the station list: after the
// on-frequency delay (a receiver that is being tuned through the band), or
// at once (the listener chose the frequency).
enum class FrequencyLookup : std::uint8_t { kAfterDelay = 0, kAtOnce = 1 };

// The second half of a frequency change, as posted.
struct RetuneRequest {
  FrequencyLookup lookup = FrequencyLookup::kAfterDelay;
  bool clearRds = false;  // clear the RDS data unless the decoder may keep it
  bool notify = false;    // post the frequency notification
};

// How the tuner reaches the user interface. "Post" methods may be called on
// any thread and must only queue work for the user-interface thread, in
// call order; the others are called on the user-interface thread.
class ITunerNotifications {
 public:
  virtual ~ITunerNotifications() = default;
  // Queue a call of CTunerMonitor::CompleteRetune(request).
  virtual void PostRetune(const RetuneRequest& /*request*/) {}
  // The station now received is about to be discarded by a retune: log and
  // dump it now (the same duty as IRdsNotifications::OnStationLost).
  virtual void OnStationLost() {}
  // The frequency text changed; the receiver reads the text from
  // FrequencyText() and looks it up as `lookup` says.
  virtual void PostFrequency(FrequencyLookup /*lookup*/) {}
  // One of the four state values was set (tunerchange::kFmMode, kAntenna,
  // kFilter or kAttenuator); the receiver reads it from State().
  virtual void PostTunerState(std::uint32_t /*which*/) {}
};

struct TunerLinks {
  ITunerNotifications* notifications = nullptr;  // nullptr: nobody listens
  CRdsDecoder* decoder = nullptr;                // nullptr: no RDS to keep or clear
};

class CTunerMonitor final : public ITunerSource {
 public:
  explicit CTunerMonitor(const TunerRecord& record = {}, const TunerState& state = {});
  CTunerMonitor(const CTunerMonitor&) = delete;
  CTunerMonitor& operator=(const CTunerMonitor&) = delete;

  // Only while the reader thread is not running.
  void SetLinks(const TunerLinks& links);

  // --- Settings (user-interface thread) ------------------------------------
  void SetRecord(const TunerRecord& record);
  TunerRecord Record() const;
  void SetTunerType(const std::string& tunerType);
  // AutoLog and AutoDump, which the keep-RDS rule also looks at.
  struct AutoFunctions {
    bool autoLog = false;
    bool autoDump = false;
  };
  void SetAutoFunctions(const AutoFunctions& functions);
  // The configured model; lock-free, for the parser.
  TunerModel Model() const { return m_model.load(std::memory_order_acquire); }

  // --- State (any thread) ---------------------------------------------------
  TunerState State() const;
  void SetState(const TunerState& state);  // at start, from the stored settings
  std::string FrequencyText() const override;
  RetuneKeepRules KeepRules() const override;

  // The frequency change. Does nothing while a stored screen dump is shown,
  // for an empty text, or for the text already current; otherwise stores
  // the text and posts the rest (see above). Returns the current text.
  std::string SetTunerFrequency(const std::string& text, FrequencyLookup lookup, bool clearRds, bool notify);
  // The same, returning tunerchange::kFrequency when the text changed.
  std::uint32_t ChangeFrequency(const std::string& text, FrequencyLookup lookup, bool clearRds, bool notify);
  // User-interface thread: the posted half of a frequency change. Does
  // nothing while a stored screen dump is shown: the decoder then holds the
  // dump, which a retune made before it was shown must not discard.
  void CompleteRetune(const RetuneRequest& request);

  // The state setters (value 0 or 1). Each stores the value and posts its
  // notification, unless a stored screen dump is shown. The result is the
  // bit of the value when it differs from before, else 0.
  std::uint32_t SetFmMode(int value);
  std::uint32_t SetAntenna(int value);
  std::uint32_t SetFilter(int value);
  std::uint32_t SetAttenuator(int value);

  // Panel texts and show queries for the current record and state.
  std::string FmModeStateText() const;
  std::string AntennaStateText() const;
  std::string FilterStateText() const;
  std::string AttenuatorStateText() const;
  bool FmModeIsShown() const;
  bool AntennaIsShown() const;
  bool FilterIsShown() const;
  bool AttenuatorIsShown() const;

  // While a stored screen dump is shown the setters and the frequency
  // change do nothing.
  void SetFrozen(bool frozen);
  bool Frozen() const;

  CTunerRecorder& Recorder() { return m_recorder; }
  const CTunerRecorder& Recorder() const { return m_recorder; }

 private:
  std::uint32_t SetValue(int TunerState::*field, int value, std::uint32_t bit);

  ITunerNotifications* m_notify;
  CRdsDecoder* m_decoder = nullptr;

  mutable std::mutex m_mutex;
  TunerRecord m_record;
  TunerState m_state;
  bool m_autoLog = false;
  bool m_autoDump = false;
  bool m_frozen = false;
  std::atomic<TunerModel> m_model{TunerModel::kNone};

  CTunerRecorder m_recorder;
};

}  // namespace farlo
