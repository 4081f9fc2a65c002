#include "sources/SdrFile.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#if defined(FARLO_HAVE_SNDFILE)
#include <sndfile.h>
#endif

namespace farlo {

struct CSampleFile::Sound {
#if defined(FARLO_HAVE_SNDFILE)
  SNDFILE* file = nullptr;
  int channels = 1;
  ~Sound() {
    if (file != nullptr) sf_close(file);
  }
#endif
};

CSampleFile::CSampleFile() = default;
CSampleFile::~CSampleFile() = default;

bool CSampleFile::OpenMpx(const std::string& path, double rawRate, std::string& error) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    error = "it is a folder, not a file";
    return false;
  }
#if defined(FARLO_HAVE_SNDFILE)
  SF_INFO info{};
  if (SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info); file != nullptr) {
    if (info.samplerate <= 0 || info.channels <= 0) {
      sf_close(file);
      error = "its header gives no sample rate";
      return false;
    }
    m_sound = std::make_unique<Sound>();
    m_sound->file = file;
    m_sound->channels = info.channels;
    m_rate = info.samplerate;
    SF_FORMAT_INFO format{};
    format.format = info.format & SF_FORMAT_TYPEMASK;
    const char* name = sf_command(nullptr, SFC_GET_FORMAT_INFO, &format, sizeof format) == 0 ? format.name : "audio";
    m_description = std::string(name) + ", " + std::to_string(info.channels) +
                    (info.channels == 1 ? " channel" : " channels (the first is read)");
    return true;
  }
#endif
  m_raw.open(path, std::ios::binary);
  if (!m_raw) {
    error = std::filesystem::exists(path, ec) ? "it cannot be read" : "No such file or directory";
    return false;
  }
  m_rate = rawRate;
  return true;
}

std::size_t CSampleFile::Read(float* samples, std::size_t count) {
#if defined(FARLO_HAVE_SNDFILE)
  if (m_sound) {
    const auto channels = static_cast<std::size_t>(m_sound->channels);
    if (channels == 1)
      return static_cast<std::size_t>(sf_read_float(m_sound->file, samples, static_cast<sf_count_t>(count)));
    m_frames.resize(count * channels);
    const auto frames =
        static_cast<std::size_t>(sf_readf_float(m_sound->file, m_frames.data(), static_cast<sf_count_t>(count)));
    for (std::size_t i = 0; i < frames; ++i) samples[i] = m_frames[i * channels];
    return frames;
  }
#endif
  m_rawBuffer.resize(count);
  m_raw.read(reinterpret_cast<char*>(m_rawBuffer.data()), static_cast<std::streamsize>(count * 2));
  if (m_raw.bad()) m_failed = true;
  const auto got = static_cast<std::size_t>(m_raw.gcount()) / 2;
  for (std::size_t i = 0; i < got; ++i) {
    const auto* b = reinterpret_cast<const std::uint8_t*>(&m_rawBuffer[i]);
    samples[i] =
        static_cast<float>(static_cast<std::int16_t>(static_cast<std::uint16_t>(b[0] | (b[1] << 8)))) / 32768.0f;
  }
  return got;
}

}  // namespace farlo
