#include "logbook/DumpView.h"

#include "rds/RdsDecoder.h"

namespace farlo {

void CDumpView::Show(const ScreenDumpSnapshot& snapshot) {
  if (!IsActive()) m_savedLive = m_host.LiveTuner();

  // Capture stops before the state is cleared, so no live block reaches the
  // dump's texts; the clear empties the block queue as well.
  m_host.PauseCapture();
  m_decoder.Clear(ClearWhen::kAlways);

  // Every dump shows its own tuner, also the second one shown in a row.
  m_host.InstallTuner(snapshot.tuner);
  m_host.FreezeTuner(true);
  m_active.store(true, std::memory_order_release);

  m_host.EnableClearRds(false);
  m_host.ShowFrequency(snapshot.tuner.frequencyText);
  m_host.RefreshTunerPanels();
  RdsStationState& state = m_decoder.MutableState();
  for (std::uint8_t block = 1; block <= 4; ++block) {
    const std::uint32_t flags = CopyDumpBlock(snapshot, block, state);
    m_host.ShowDumpBlock(block, flags);
  }
  m_host.ShowQuality(snapshot.quality.percentage, snapshot.quality.average);
}

void CDumpView::Leave() {
  if (!IsActive()) return;
  m_host.ResumeCapture();
  m_decoder.Initialise(ClearNotice::kSend);
  m_active.store(false, std::memory_order_release);
  m_host.FreezeTuner(false);
  m_host.InstallTuner(m_savedLive);
  m_host.RefreshTunerPanels();
  m_host.ShowFrequency(m_savedLive.frequencyText);
  m_host.EnableClearRds(true);
}

}  // namespace farlo
