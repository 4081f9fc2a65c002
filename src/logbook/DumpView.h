#pragma once
// The dump view: while a stored screen dump is shown, the main window shows
// the stored station as if it were being received, and live reception waits.
//
// Two states, live and dump view. Showing a dump from live saves the live
// tuner, pauses bit capture, puts the dump's tuner and texts in place and
// tells the panels; showing another dump while one is shown keeps the saved
// live tuner. Leaving resumes capture, clears the station state and puts the
// live tuner back. While a dump is shown, Log Station, Screen Dump, the
// automatic functions, the tuner-state setters and the frequency change do
// nothing (their owners ask IsActive).

#include <atomic>
#include <cstdint>
#include <string>

#include "logbook/ScreenDumpFile.h"

namespace farlo {

class CRdsDecoder;

// What the dump view needs from the windows and the document. Every
// operation defaults to doing nothing, so a host overrides what it has.
class IDumpViewHost {
 public:
  virtual ~IDumpViewHost() = default;

  // The tuner as the main view shows it now: frequency text, tuner type and
  // the four tuner-state values. Saved when a dump is first shown.
  virtual DumpTuner LiveTuner() const { return {}; }
  // The reception quality the document holds now (for writing a dump).
  virtual DumpQuality LiveQuality() const { return {}; }

  // Puts a tuner type and the four values into the document directly: the
  // dump's when a dump is shown (the setters are frozen then), the saved
  // live ones when the view is left. The frequency text is not part of it:
  // the document keeps the live frequency, the view shows the dump's
  // (ShowFrequency).
  virtual void InstallTuner(const DumpTuner& /*tuner*/) {}
  // Freeze the tuner-state setters and the frequency change while a dump is
  // shown (true), and let them work again when the view is left (false).
  virtual void FreezeTuner(bool /*frozen*/) {}

  // Bit capture off and on (the frame's WM_RDS_CAPTURE_OFF / _ON).
  virtual void PauseCapture() {}
  virtual void ResumeCapture() {}
  // The main view's "Clear RDS" button (message 1164 with wParam 0 or 1).
  virtual void EnableClearRds(bool /*enable*/) {}
  // Show this frequency and look it up at once (WM_TUNER_FREQUENCY, 256).
  virtual void ShowFrequency(const std::string& /*frequencyText*/) {}
  // Refresh the FM mode, antenna, filter and attenuator fields, in that
  // order (WM_TUNER_FMMODE, _ANTENNA, _FILTER, _ATTENUATOR).
  virtual void RefreshTunerPanels() {}
  // The dump's fields of one block (1 to 4) are now in the station state:
  // refresh those panels as for a screen-dump block (WM_RDS_BLOCK with
  // source 2). Called for blocks 1, 2, 3, 4 in order.
  virtual void ShowDumpBlock(std::uint8_t /*blockIndex*/, std::uint32_t /*flags*/) {}
  // WM_RDS_QUALITY with the dump's percentage and average.
  virtual void ShowQuality(int /*percentage*/, int /*average*/) {}
};

class CDumpView {
 public:
  CDumpView(CRdsDecoder& decoder, IDumpViewHost& host) : m_decoder(decoder), m_host(host) {}

  // Shows a snapshot that was read completely.
  void Show(const ScreenDumpSnapshot& snapshot);
  // Back to live reception; nothing happens when no dump is shown.
  void Leave();

  // The dump-view flag. Safe to read from any thread: the tuner-word parser
  // asks it on the serial reader thread.
  bool IsActive() const { return m_active.load(std::memory_order_acquire); }
  // The tuner that was live when the first dump was shown; meaningful only
  // while IsActive. Settings that are saved while a dump is shown (the last
  // tuner state, the frequency) must be taken from here, not from the
  // document, which holds the dump's tuner then.
  const DumpTuner& SavedLiveTuner() const { return m_savedLive; }

 private:
  CRdsDecoder& m_decoder;
  IDumpViewHost& m_host;
  std::atomic<bool> m_active{false};
  DumpTuner m_savedLive;
};

}  // namespace farlo
