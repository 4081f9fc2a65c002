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
  // Looks up the default audio output; create it on the user-interface
  // thread after the application object, so the audio system starts there
  // and not on a player thread that ends after every alarm.
  CQtTonePlayer();
  ~CQtTonePlayer() override;

  // Called on the player thread. Returns after `milliseconds`, or sooner
  // once `stop` is set.
  void Tone(int frequencyHz, int milliseconds, const CStopSignal& stop) override;
  // False when tones are silent pauses (no device, or no application object).
  bool HasOutput() const;

 private:
  struct Output;
  std::unique_ptr<Output> m_output;
};

}  // namespace farlo
