#pragma once
// The alarm's tone on the sound card: a sine at the tone frequency for the
// tone's duration through Qt Multimedia's audio output. Without an audio
// device, or when the output cannot be opened, the tone is silent but still
// takes its time, so the Morse timing stays right on any machine.

#include <memory>

#include "logbook/Sidetone.h"

namespace farlo {

class CQtTonePlayer final : public ITonePlayer {
 public:
  // Opens nothing: the audio system is reached only when a tone is due, so
  // a run without alarms never connects to the sound server.
  CQtTonePlayer();
  ~CQtTonePlayer() override;

  // Looks up the default audio output, once. The alarm calls it on the
  // user-interface thread before its player thread starts, so the audio
  // system starts there and not on a thread that ends after every alarm.
  void Prepare() override;
  // Whether the audio system has been asked for its output yet.
  bool Prepared() const;

  // Called on the player thread. Returns after `milliseconds`, or sooner
  // once `stop` is set.
  void Tone(int frequencyHz, int milliseconds, const CStopSignal& stop) override;
  // False when tones are silent pauses (no device, no application object,
  // or not prepared).
  bool HasOutput() const override;

 private:
  struct Output;
  std::unique_ptr<Output> m_output;
};

}  // namespace farlo
