#pragma once
// The notifications of the decoder, the tuner, the screen-dump view and a
// replayed capture, delivered to the main view and the frame. What arrives
// on the serial reader thread is only posted here (queued to the
// user-interface thread); everything else is a direct call.
//
// Blocks: the reader posts one drain request however many blocks it queues
// meanwhile; the drain decodes every queued block (no block is ever
// dropped here) and repaints once, so a burst of blocks costs one repaint.

#include <QObject>
#include <atomic>

#include "logbook/DumpView.h"
#include "rds/RdsInterfaces.h"
#include "sources/CaptureReplay.h"
#include "tuner/TunerMonitor.h"

namespace farlo {

class CFarloApp;

class CViewLink final : public QObject,
                        public IRdsNotifications,
                        public ITunerNotifications,
                        public IDumpViewHost,
                        public ICaptureReplayHooks {
  Q_OBJECT

 public:
  explicit CViewLink(CFarloApp& app) : m_app(app) {}

  // How many blocks one drain decodes before it lets input events in.
  static constexpr int kBlocksPerDrain = 256;

  // Decodes every block still queued (before a retune or a clear).
  void DrainAll();

  // IRdsNotifications
  void OnBlockQueued(std::uint8_t blockIndex) override;  // reader thread
  void OnStationLost() override;
  void OnStateCleared() override;
  void OnQualityZero() override;
  void OnQualityReset() override;
  void OnSettingsApplied() override;

  // ITunerNotifications
  void PostRetune(const RetuneRequest& request) override;  // any thread
  void PostFrequency(FrequencyLookup lookup) override;     // any thread
  void PostTunerState(std::uint32_t which) override;       // any thread
  // (OnStationLost is shared with the decoder's.)

  // IDumpViewHost
  DumpTuner LiveTuner() const override;
  DumpQuality LiveQuality() const override;
  void InstallTuner(const DumpTuner& tuner) override;
  void FreezeTuner(bool frozen) override;
  void PauseCapture() override;
  void ResumeCapture() override;
  void EnableClearRds(bool enable) override;
  void ShowFrequency(const std::string& frequencyText) override;
  void RefreshTunerPanels() override;
  void ShowDumpBlock(std::uint8_t blockIndex, std::uint32_t flags) override;
  void ShowQuality(int percentage, int average) override;

  // ICaptureReplayHooks (reader thread)
  void OnCaptureEnd(bool failed) override;

 private:
  void Drain();

  CFarloApp& m_app;
  std::atomic<bool> m_drainPosted{false};
};

}  // namespace farlo
