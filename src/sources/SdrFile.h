#pragma once
// Recordings for the software-radio demodulators: an MPX recording is any
// file libsndfile reads by its header (WAV, FLAC, ...; the first channel is
// the multiplex), or raw mono S16LE at a rate given by the listener, as
// `rtl_fm -M fm -s 171k` writes it; an IQ recording is raw pairs in the
// format given. Reading never loads more than one piece at a time.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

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

}  // namespace farlo
