#pragma once
// Recordings for the software-radio demodulators: an MPX recording is any
// file libsndfile reads by its header (WAV, FLAC, ...; the first channel is
// the multiplex), or raw mono S16LE at a rate given by the listener, as
// `rtl_fm -M fm -s 171k` writes it; an IQ recording is raw pairs in the
// format given. Reading never loads more than one piece at a time.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sources/SdrDemodulator.h"

namespace farlo {

class CSampleFile {
 public:
  CSampleFile();
  ~CSampleFile();
  CSampleFile(const CSampleFile&) = delete;
  CSampleFile& operator=(const CSampleFile&) = delete;

  // Opens `path` as an MPX recording. A file with a header libsndfile knows
  // gives its own rate; anything else is raw S16LE at `rawRate`. False with
  // the reason when it cannot be read.
  bool OpenMpx(const std::string& path, double rawRate, std::string& error);
  double Rate() const { return m_rate; }
  // "WAV (Microsoft), 1 channel" for a headered file, "" for raw samples.
  const std::string& Description() const { return m_description; }
  // Up to `count` samples, ±1 full scale; 0 at the end. Failed() tells a
  // read error from the end.
  std::size_t Read(float* samples, std::size_t count);
  bool Failed() const { return m_failed; }

 private:
  struct Sound;
  std::unique_ptr<Sound> m_sound;
  std::ifstream m_raw;
  std::vector<std::int16_t> m_rawBuffer;
  std::vector<float> m_frames;
  double m_rate = 0.0;
  std::string m_description;
  bool m_failed = false;
};

// An MPX recording (`mpx:FILE` in the window) played into a demodulator at
// the pace it was recorded, on a thread of its own, so a headered file
// (WAV, FLAC) is heard as it was received and a raw one as before.
class CSampleFilePlayer {
 public:
  explicit CSampleFilePlayer(IRdsBitSink& sink);
  ~CSampleFilePlayer();
  CSampleFilePlayer(const CSampleFilePlayer&) = delete;
  CSampleFilePlayer& operator=(const CSampleFilePlayer&) = delete;

  // Opens `path` (raw S16LE at `rawRate` unless it has a header) and starts
  // playing it; false with the reason when it cannot be read. `ended` is
  // called once, on the player's thread, when the recording has played or
  // a read failed, never once Stop() has returned.
  bool Start(const std::string& path, double rawRate, std::function<void()> ended, std::string& error);
  // Stops at once and joins the thread; nothing is delivered after it.
  void Stop();
  // A copy, from any thread.
  SdrSignalStats Stats() const;

 private:
  void Play(std::unique_ptr<CSampleFile> file, const std::function<void()>& ended);

  IRdsBitSink& m_sink;
  std::thread m_thread;
  mutable std::mutex m_lock;
  std::condition_variable m_wake;
  bool m_stop = false;
  SdrSignalStats m_stats;
};

}  // namespace farlo
