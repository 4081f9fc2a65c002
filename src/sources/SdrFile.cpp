/*
 * Reads MPX recordings and plays them into a CMpxDemodulator at the pace they were recorded.
 * CSampleFile tries libsndfile first, when the build has it, and otherwise reads raw little-endian
 * 16-bit samples at the rate the caller gives; both paths hand back floats of ±1 full scale.
 * CSampleFilePlayer::Start opens and checks the file, then moves it onto a thread running Play.
 * Play reads a tenth of a second at a time, demodulates it, publishes the stats and sleeps until
 * the wall clock catches up. m_stop and m_stats are shared with Stop and Stats under m_lock, and
 * m_wake cuts the sleep short.
 */
#include "sources/SdrFile.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#if defined(FARLO_HAVE_SNDFILE)
#include <sndfile.h>
#endif

namespace farlo {

// Owns the libsndfile handle and closes it in its destructor, so destroying the CSampleFile
// releases the file. Without FARLO_HAVE_SNDFILE it is empty and m_sound stays null, so Read always
// takes the raw path.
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
  // Checked before either reader tries the path, so the error names the folder. Passing ec keeps a
  // failing check from throwing.
  if (std::filesystem::is_directory(path, ec)) {
    error = "it is a folder, not a file";
    return false;
  }
#if defined(FARLO_HAVE_SNDFILE)
  SF_INFO info{};
  // A file whose header libsndfile does not recognise makes sf_open return null, and the path
  // falls through to the raw reader at rawRate.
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
    // Only the major type bits are looked up, so the name describes the container rather than the
    // sample encoding. If the lookup fails the name is "audio".
    format.format = info.format & SF_FORMAT_TYPEMASK;
    const char* name = sf_command(nullptr, SFC_GET_FORMAT_INFO, &format, sizeof format) == 0 ? format.name : "audio";
    m_description = std::string(name) + ", " + std::to_string(info.channels) +
                    (info.channels == 1 ? " channel" : " channels (the first is read)");
    return true;
  }
#endif
  m_raw.open(path, std::ios::binary);
  if (!m_raw) {
    // The same failed open is reported as unreadable when the path exists and as missing when it
    // does not.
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
    // Mono reads straight into the caller's buffer. With more channels, count whole frames go into
    // m_frames and only each frame's first value is kept; for example 2 channels and count 100
    // read 200 floats.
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
  // Asks for count × 2 bytes, and gcount() / 2 drops a trailing odd byte. Only bad() marks a
  // failure, so a short read at end of file is not one.
  m_raw.read(reinterpret_cast<char*>(m_rawBuffer.data()), static_cast<std::streamsize>(count * 2));
  if (m_raw.bad()) m_failed = true;
  const auto got = static_cast<std::size_t>(m_raw.gcount()) / 2;
  for (std::size_t i = 0; i < got; ++i) {
    const auto* b = reinterpret_cast<const std::uint8_t*>(&m_rawBuffer[i]);
    // Each sample is assembled from its bytes in little-endian order, whatever the host's order.
    // For example 0x00,0x80 gives -32768, which is -1.0f, and 0xFF,0x7F gives 32767, just under 1.
    samples[i] =
        static_cast<float>(static_cast<std::int16_t>(static_cast<std::uint16_t>(b[0] | (b[1] << 8)))) / 32768.0f;
  }
  return got;
}

CSampleFilePlayer::CSampleFilePlayer(IRdsBitSink& sink) : m_sink(sink) {}

CSampleFilePlayer::~CSampleFilePlayer() { Stop(); }

bool CSampleFilePlayer::Start(const std::string& path, double rawRate, std::function<void()> ended,
                              std::string& error) {
  // Joins any previous thread before m_stop is cleared. Otherwise that thread would see m_stop
  // false again and keep playing.
  Stop();
  auto file = std::make_unique<CSampleFile>();
  if (!file->OpenMpx(path, rawRate, error)) return false;
  // Keeps the rate within the range CMpxDemodulator takes.
  if (file->Rate() < 8000.0 || file->Rate() > 2000000.0) {
    error =
        "its sample rate of " + std::to_string(static_cast<long long>(file->Rate())) + " Hz is outside 8000 to 2000000";
    return false;
  }
  {
    const std::lock_guard<std::mutex> guard(m_lock);
    m_stop = false;
    m_stats = SdrSignalStats{};
  }
  // The thread owns both the file and the callback, so they live exactly as long as Play.
  m_thread = std::thread([this, f = std::move(file), done = std::move(ended)]() mutable { Play(std::move(f), done); });
  return true;
}

void CSampleFilePlayer::Stop() {
  {
    const std::lock_guard<std::mutex> guard(m_lock);
    m_stop = true;
  }
  m_wake.notify_all();
  // Notifying first wakes Play out of wait_until, so the join waits for at most one piece of work.
  if (m_thread.joinable()) m_thread.join();
}

SdrSignalStats CSampleFilePlayer::Stats() const {
  const std::lock_guard<std::mutex> guard(m_lock);
  return m_stats;
}

void CSampleFilePlayer::Play(std::unique_ptr<CSampleFile> file, const std::function<void()>& ended) {
  CMpxDemodulator demodulator(file->Rate(), m_sink);
  // A tenth of a second at a time: the display follows smoothly and Stop()
  // is never kept waiting long.
  std::vector<float> samples(static_cast<std::size_t>(file->Rate() / 10.0) + 1);
  const auto start = std::chrono::steady_clock::now();
  std::uint64_t played = 0;
  for (;;) {
    const std::size_t got = file->Read(samples.data(), samples.size());
    if (got == 0) break;
    demodulator.TakeSamples(samples.data(), got);
    played += got;
    const SdrSignalStats stats = demodulator.Stats();
    // The next piece is due played / rate seconds after start. At 171000 Hz the first piece of
    // 17101 samples is due about 100 ms in, so playback follows the recording's own clock without
    // drifting.
    const auto due =
        start + std::chrono::microseconds(static_cast<std::int64_t>(static_cast<double>(played) / file->Rate() * 1e6));
    std::unique_lock<std::mutex> guard(m_lock);
    m_stats = stats;
    // The predicate returns true only when Stop has set m_stop, and Play then returns without
    // calling ended.
    if (m_wake.wait_until(guard, due, [this] { return m_stop; })) return;
  }
  {
    const std::lock_guard<std::mutex> guard(m_lock);
    // Rechecked under the lock, so ended never runs once Stop has taken the lock and set the flag.
    if (m_stop) return;
  }
  if (ended) ended();
}

}  // namespace farlo
