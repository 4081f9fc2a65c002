/*
 * Feeds each received chunk to the recorder when recording, then decodes it by the configured
 * model into frequency changes and state values, ORing together the change bits returned by the
 * tuner's setters.
 */
#include "tuner/TunerWordParser.h"

#include "rds/FrequencyText.h"
#include "tuner/TunerMonitor.h"
#include "tuner/TunerWords.h"

namespace farlo {

std::uint32_t CTunerWordParser::Receive(const std::uint8_t* bytes, std::size_t count) {
  if (m_tuner == nullptr || bytes == nullptr || count == 0) return 0;
  // Recording runs before decoding and for any model; a chunk rejected by the recorder is still
  // decoded.
  if (Recording() && RecorderTakesChunk(bytes, count)) m_tuner->Recorder().AddRow(bytes, count);

  const TunerModel model = m_tuner->Model();
  std::uint32_t changes = 0;
  // Sony chunks are told apart by length: 8 bytes carry a frequency, 4 bytes a status; other
  // lengths are ignored.
  if (IsSony(model)) {
    if (count == 8) {
      if (const auto khz = DecodeSonyFrequency(bytes)) changes |= UseFrequency(*khz);
    } else if (count == 4) {
      if (const auto status = DecodeSonyStatus(bytes, model)) {
        // Only status words that carried the extra lines set antenna, filter and attenuator; FM
        // mode is set either way.
        if (status->hasLines) {
          changes |= m_tuner->SetAntenna(status->antenna);
          changes |= m_tuner->SetFilter(status->filter);
          changes |= m_tuner->SetAttenuator(status->attenuator);
        }
        changes |= m_tuner->SetFmMode(status->fmMode);
      }
    }
  } else if (model == TunerModel::kKenwoodKt6040 && (count == 3 || count == 6)) {
    // A 6-byte Kenwood chunk is two words, each decoded and applied in order.
    for (std::size_t i = 0; i < count; i += 3) {
      if (const auto khz = DecodeKenwoodFrequency(bytes + i)) changes |= UseFrequency(*khz);
    }
  }
  return changes;
}

std::uint32_t CTunerWordParser::UseFrequency(std::int32_t khz) {
  // Decoded frequencies outside 87500..108000 kHz, ends included, are dropped without touching the
  // tuner.
  if (khz < kBandLowKhz || khz > kBandHighKhz) return 0;
  return m_tuner->ChangeFrequency(KhzToFrequencyText(khz), FrequencyLookup::kAfterDelay, true, true);
}

}  // namespace farlo
