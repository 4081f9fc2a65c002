/*
 * Carries decoder, tuner, dump-view and replay notices to the main view and frame, and each call
 * does nothing while the view or frame it needs is absent. Notices from the reader thread only
 * post work. A block notice flips one atomic flag and posts Drain only when the flag was clear.
 * Retune, frequency, tuner-state and capture-end notices become queued lambdas that run on this
 * object's thread in the order they were posted. Dump-view calls run directly and reach the tuner
 * monitor, the document and the frame.
 */
#include "ui/ViewLink.h"

#include <QMetaObject>

#include "ui/FarloApp.h"
#include "ui/FarloDoc.h"
#include "ui/FarloView.h"
#include "ui/MainFrame.h"

namespace farlo {

// Later blocks find the flag already set and rely on the Drain that is already posted.
void CViewLink::OnBlockQueued(std::uint8_t /*blockIndex*/) {
  if (!m_drainPosted.exchange(true, std::memory_order_acq_rel)) {
    QMetaObject::invokeMethod(this, &CViewLink::Drain, Qt::QueuedConnection);
  }
}

void CViewLink::Drain() {
  // Cleared before decoding: a block queued from now on posts again.
  m_drainPosted.store(false, std::memory_order_release);
  CFarloView* view = m_app.View();
  if (view == nullptr) return;
  // A true result from DrainBlocks is taken to mean blocks are left over. Posting another Drain
  // instead of looping lets queued input events run between batches. The exchange skips the post
  // when a block queued meanwhile has already made one.
  if (view->DrainBlocks(kBlocksPerDrain) && !m_drainPosted.exchange(true, std::memory_order_acq_rel)) {
    QMetaObject::invokeMethod(this, &CViewLink::Drain, Qt::QueuedConnection);
  }
}

// Passes -1 instead of kBlocksPerDrain and leaves the flag alone, so a Drain that is already
// posted still runs later.
void CViewLink::DrainAll() {
  if (CFarloView* view = m_app.View()) view->DrainBlocks(-1);
}

void CViewLink::OnStationLost() {
  if (CFarloView* view = m_app.View()) view->OnStationLost();
}

void CViewLink::OnStateCleared() {
  if (CFarloView* view = m_app.View()) view->OnRdsCleared();
}

void CViewLink::OnQualityZero() { ShowQuality(0, 0); }

void CViewLink::OnQualityReset() {
  if (CMainFrame* frame = m_app.Frame()) frame->ResetQuality();
}

void CViewLink::OnSettingsApplied() {
  if (CFarloView* view = m_app.View()) view->OnDecoderSettingsApplied();
}

// The request is captured by value, so the caller's object need not outlive the post.
void CViewLink::PostRetune(const RetuneRequest& request) {
  QMetaObject::invokeMethod(
      this,
      [this, request] {
        // Every block queued before the retune is decoded before it.
        DrainAll();
        m_app.Doc().Tuner().CompleteRetune(request);
      },
      Qt::QueuedConnection);
}

void CViewLink::PostFrequency(FrequencyLookup lookup) {
  QMetaObject::invokeMethod(
      this,
      [this, lookup] {
        if (CFarloView* view = m_app.View()) view->OnTunerFrequency(lookup);
      },
      Qt::QueuedConnection);
}

void CViewLink::PostTunerState(std::uint32_t /*which*/) {
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (CFarloView* view = m_app.View()) view->RefreshTunerPanels();
      },
      Qt::QueuedConnection);
}

DumpTuner CViewLink::LiveTuner() const {
  const CFarloDoc& doc = m_app.Doc();
  return DumpTunerOf(doc.Tuner().State(), doc.Tuner().Record().tunerType);
}

DumpQuality CViewLink::LiveQuality() const {
  return {static_cast<int>(m_app.Doc().QualityPercentage()), static_cast<int>(m_app.Doc().QualityAverage())};
}

void CViewLink::InstallTuner(const DumpTuner& tuner) {
  CTunerMonitor& monitor = m_app.Doc().Tuner();
  TunerState state = monitor.State();
  // PutTunerSettings writes the dump's settings into a local copy of the live state, and that copy
  // then replaces the monitor's state.
  PutTunerSettings(tuner, state);
  monitor.SetState(state);
  monitor.SetTunerType(tuner.tunerType);
}

void CViewLink::FreezeTuner(bool frozen) {
  m_app.Doc().Tuner().SetFrozen(frozen);
  m_app.Doc().SetDumpShown(frozen);
  if (CMainFrame* frame = m_app.Frame()) frame->RefreshStatusPanes();
}

void CViewLink::PauseCapture() {
  if (CMainFrame* frame = m_app.Frame()) frame->SetBitCapture(false);
}

void CViewLink::ResumeCapture() {
  if (CMainFrame* frame = m_app.Frame()) frame->SetBitCapture(true);
}

void CViewLink::EnableClearRds(bool enable) {
  if (CFarloView* view = m_app.View()) view->EnableClearRds(enable);
}

void CViewLink::ShowFrequency(const std::string& frequencyText) {
  if (CFarloView* view = m_app.View()) view->ShowFrequency(frequencyText);
}

void CViewLink::RefreshTunerPanels() {
  if (CFarloView* view = m_app.View()) view->RefreshTunerPanels();
}

void CViewLink::ShowDumpBlock(std::uint8_t /*blockIndex*/, std::uint32_t flags) {
  // The block index is not used; kDump tells the view that the block came from a screen dump.
  if (CFarloView* view = m_app.View()) view->OnRdsBlock(flags, BlockSource::kDump);
}

void CViewLink::ShowQuality(int percentage, int average) {
  if (CFarloView* view = m_app.View()) {
    view->ShowQuality(static_cast<std::uint32_t>(percentage), static_cast<std::uint32_t>(average));
  }
}

void CViewLink::OnCaptureEnd(bool /*failed*/) {
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (CMainFrame* frame = m_app.Frame()) frame->OnReplayEnded();
      },
      Qt::QueuedConnection);
}

}  // namespace farlo
