/*
 * Carries out the tuner monitor: one mutex guards the record, the state and the auto and frozen
 * flags, while the model sits in an atomic so Model() needs no lock. A frequency change is split
 * in two: ChangeFrequency stores the text under the lock and posts a RetuneRequest, and
 * CompleteRetune later does the decoder and view work on the user-interface thread. The four state
 * setters share SetValue, which writes under the lock and posts after releasing it. Text and show
 * queries take a locked copy and then apply the TunerRecord rules.
 */
#include "tuner/TunerMonitor.h"

#include "rds/RdsDecoder.h"

namespace farlo {

namespace {
// A listener whose methods all keep their empty defaults; it stands in whenever no notifications
// are linked, so m_notify is never null and no call needs a check.
ITunerNotifications& NoNotifications() {
  static ITunerNotifications instance;
  return instance;
}
}  // namespace

CTunerMonitor::CTunerMonitor(const TunerRecord& record, const TunerState& state)
    : m_notify(&NoNotifications()), m_record(record), m_state(state) {
  // The model is derived from the type name here and in each setter that changes tunerType, so
  // Model() always matches the record.
  m_model.store(TunerModelFromName(record.tunerType), std::memory_order_release);
}

void CTunerMonitor::SetLinks(const TunerLinks& links) {
  // A null link falls back to the do-nothing listener, keeping m_notify non-null.
  m_notify = links.notifications ? links.notifications : &NoNotifications();
  m_decoder = links.decoder;
}

void CTunerMonitor::SetRecord(const TunerRecord& record) {
  std::lock_guard lock(m_mutex);
  m_record = record;
  m_model.store(TunerModelFromName(record.tunerType), std::memory_order_release);
}

TunerRecord CTunerMonitor::Record() const {
  std::lock_guard lock(m_mutex);
  return m_record;
}

void CTunerMonitor::SetTunerType(const std::string& tunerType) {
  std::lock_guard lock(m_mutex);
  m_record.tunerType = tunerType;
  m_model.store(TunerModelFromName(tunerType), std::memory_order_release);
}

void CTunerMonitor::SetAutoFunctions(const AutoFunctions& functions) {
  std::lock_guard lock(m_mutex);
  m_autoLog = functions.autoLog;
  m_autoDump = functions.autoDump;
}

TunerState CTunerMonitor::State() const {
  std::lock_guard lock(m_mutex);
  return m_state;
}

void CTunerMonitor::SetState(const TunerState& state) {
  std::lock_guard lock(m_mutex);
  m_state = state;
}

std::string CTunerMonitor::FrequencyText() const {
  std::lock_guard lock(m_mutex);
  return m_state.frequencyText;
}

RetuneKeepRules CTunerMonitor::KeepRules() const {
  std::lock_guard lock(m_mutex);
  RetuneKeepRules rules;
  rules.keepRds = m_record.keepRds;
  // Model() reads the atomic and does not lock, so calling it here with m_mutex held cannot
  // deadlock on the non-recursive mutex.
  rules.tunerIsNone = Model() == TunerModel::kNone;
  rules.autoLog = m_autoLog;
  rules.autoDump = m_autoDump;
  rules.keepRdsFreqDiff = m_record.keepRdsWindowIndex;
  return rules;
}

std::string CTunerMonitor::SetTunerFrequency(const std::string& text, FrequencyLookup lookup, bool clearRds,
                                             bool notify) {
  // The result is the current text whether or not this call changed it; while frozen it is the old
  // text.
  ChangeFrequency(text, lookup, clearRds, notify);
  return FrequencyText();
}

std::uint32_t CTunerMonitor::ChangeFrequency(const std::string& text, FrequencyLookup lookup, bool clearRds,
                                             bool notify) {
  {
    std::lock_guard lock(m_mutex);
    // A repeat of the current text posts nothing: if " 88.30" arrives twice, the second call
    // returns 0.
    if (m_frozen || text.empty() || text == m_state.frequencyText) return 0;
    m_state.frequencyText = text;
  }
  // Posted after the lock is released, so the listener is never called with m_mutex held.
  m_notify->PostRetune(RetuneRequest{lookup, clearRds, notify});
  return tunerchange::kFrequency;
}

void CTunerMonitor::CompleteRetune(const RetuneRequest& request) {
  // Checked again here because a dump may have been shown after the request was posted.
  if (Frozen()) return;
  if (m_decoder != nullptr) {
    // Station loss is reported only when the decoder holds a PI and a tuner model is configured.
    if (m_decoder->CurrentPi() != kNoPi && Model() != TunerModel::kNone) m_notify->OnStationLost();
    // clearRds alone does not clear: the decoder's own keep decision can still save the data.
    if (request.clearRds && !m_decoder->MayKeepAfterRetune()) m_decoder->Clear(ClearWhen::kIfReceived);
  }
  if (request.notify) m_notify->PostFrequency(request.lookup);
}

// A pointer-to-member lets the four setters share one locked write and post.
std::uint32_t CTunerMonitor::SetValue(int TunerState::*field, int value, std::uint32_t bit) {
  bool changed = false;
  {
    std::lock_guard lock(m_mutex);
    if (m_frozen) return 0;
    changed = m_state.*field != value;
    m_state.*field = value;
  }
  // The notification goes out on every unfrozen call, changed or not; only the return value tells
  // whether the value differed.
  m_notify->PostTunerState(bit);
  return changed ? bit : 0;
}

std::uint32_t CTunerMonitor::SetFmMode(int value) { return SetValue(&TunerState::fmMode, value, tunerchange::kFmMode); }
std::uint32_t CTunerMonitor::SetAntenna(int value) {
  return SetValue(&TunerState::antenna, value, tunerchange::kAntenna);
}
std::uint32_t CTunerMonitor::SetFilter(int value) { return SetValue(&TunerState::filter, value, tunerchange::kFilter); }
std::uint32_t CTunerMonitor::SetAttenuator(int value) {
  return SetValue(&TunerState::attenuator, value, tunerchange::kAttenuator);
}

// State() takes its own locked copy, so this method must not be called with m_mutex held.
std::string CTunerMonitor::FmModeStateText() const { return std::string(FmModeText(State().fmMode)); }

std::string CTunerMonitor::AntennaStateText() const {
  std::lock_guard lock(m_mutex);
  // Locks once itself because the text needs the record's labels and the state together.
  return AntennaText(m_record, m_state.antenna);
}

std::string CTunerMonitor::FilterStateText() const { return std::string(FilterText(State().filter)); }

std::string CTunerMonitor::AttenuatorStateText() const { return std::string(AttenuatorText(State().attenuator)); }

bool CTunerMonitor::FmModeIsShown() const { return FmModeShown(Record()); }
bool CTunerMonitor::AntennaIsShown() const { return AntennaShown(Record()); }
bool CTunerMonitor::FilterIsShown() const { return FilterShown(Record()); }
bool CTunerMonitor::AttenuatorIsShown() const { return AttenuatorShown(Record()); }

void CTunerMonitor::SetFrozen(bool frozen) {
  std::lock_guard lock(m_mutex);
  m_frozen = frozen;
}

bool CTunerMonitor::Frozen() const {
  std::lock_guard lock(m_mutex);
  return m_frozen;
}

}  // namespace farlo
