/*
 * Connects the software-radio sources to the RDS decoder. CSdrBlockSink passes each demodulated
 * bit through a CBlockSync and pushes every completed block to the decoder. CSdrRadio opens either
 * an rtl_tcp client or a local RTL-SDR dongle and builds a CIqDemodulator from PlanTuning's rate
 * and offset. The reader thread of either source sends u8 IQ bytes into TakeIq, which is where the
 * demodulator is touched. Tune only sets a flag, which TakeIq acts on before its next bytes, and
 * stats reach other threads as copies under m_statsLock. CMpxStream rebuilds S16LE samples from
 * pipe bytes that may split a sample across calls.
 */
#include "sources/SdrRadio.h"

#include <cstdio>
#include <utility>

#include "rds/RdsDecoder.h"

#if defined(FARLO_HAVE_RTLSDR)
#include <rtl-sdr.h>
#endif

namespace farlo {

// With no decoder the synchroniser gets no shared PI reference.
CSdrBlockSink::CSdrBlockSink(CRdsDecoder* decoder)
    : m_decoder(decoder), m_sync(decoder != nullptr ? &decoder->SharedCurrentPi() : nullptr) {}

void CSdrBlockSink::TakeRdsBit(unsigned bit) {
  // extra sees every raw bit, before synchronisation and whether or not it completes a block.
  if (extra) extra(bit);
  // A one is handed to the synchroniser as kModemRingOn and a zero as 0.
  const SyncedBlock block = m_sync.TakeBit(bit != 0 ? kModemRingOn : 0u);
  // Only completed blocks are counted and pushed; every other bit ends here.
  if (block.index == CBlockSync::kBlockNone) return;
  m_blocks.fetch_add(1, std::memory_order_relaxed);
  if (m_decoder != nullptr) m_decoder->PushBlock(block.index, block.word);
}

// ---------------------------------------------------------------------------

struct CSdrRadio::Dongle {
#if defined(FARLO_HAVE_RTLSDR)
  // Filled by rtlsdr_open and closed in Stop after the reader has been joined.
  rtlsdr_dev_t* device = nullptr;
  std::thread reader;
  // Set by Stop before cancelling, so the reader can tell a requested end from a dongle that
  // stopped.
  std::atomic<bool> stopping{false};
#endif
};

CSdrRadio::CSdrRadio(IRdsBitSink& sink, Events events) : m_sink(sink), m_events(std::move(events)) {}

CSdrRadio::~CSdrRadio() { Stop(); }

void CSdrRadio::OpenTcp(const RtlTcpAddress& address, std::uint32_t stationHz, const SdrSettings& settings,
                        std::chrono::milliseconds timeout) {
  // Tears down any earlier source first. The demodulator is then built before the client opens, so
  // the samples callback always finds one.
  Stop();
  const SdrTuning tuning = PlanTuning(stationHz);
  m_stationHz.store(stationHz, std::memory_order_release);
  m_demodulator = std::make_unique<CIqDemodulator>(tuning.sampleRate, tuning.offsetHz, m_sink);
  CRtlTcpClient::Events events;
  // The client's thread marks the radio ready, which lets Tune go through.
  events.ready = [this](const rtltcp::Header&) {
    m_ready.store(true, std::memory_order_release);
    if (m_events.ready) m_events.ready();
  };
  events.samples = [this](std::string_view bytes) {
    TakeIq(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  };
  events.failed = [this](const std::string& reason) { Fail(reason); };
  m_client = std::make_unique<CRtlTcpClient>(std::move(events));
  m_client->Open(address, tuning, settings, timeout);
}

bool CSdrRadio::OpenDongle(const std::string& which, std::uint32_t stationHz, const SdrSettings& settings,
                           std::string& error) {
  Stop();
#if defined(FARLO_HAVE_RTLSDR)
  const std::uint32_t count = rtlsdr_get_device_count();
  if (count == 0) {
    error = "no RTL-SDR dongle is plugged in";
    return false;
  }
  int index = -1;
  // Up to three digits are read as an index, so "0" opens dongle 0. Anything else, such as an
  // eight-digit serial, is looked up as a serial number.
  if (!which.empty() && which.find_first_not_of("0123456789") == std::string::npos && which.size() < 4) {
    index = std::stoi(which);
    if (static_cast<std::uint32_t>(index) >= count) {
      error = "there is no dongle " + which + " (" + std::to_string(count) + (count == 1 ? " is" : " are") +
              " plugged in, counted from 0)";
      return false;
    }
  } else {
    index = rtlsdr_get_index_by_serial(which.c_str());
    if (index < 0) {
      error = "no plugged-in dongle has the serial number '" + which + "'";
      return false;
    }
  }
  auto dongle = std::make_unique<Dongle>();
  if (rtlsdr_open(&dongle->device, static_cast<std::uint32_t>(index)) < 0 || dongle->device == nullptr) {
    error =
        "the dongle cannot be opened: another program (rtl_tcp, rtl_fm, a DVB driver) may have claimed it, "
        "or the user lacks access to the USB device";
    return false;
  }
  const SdrTuning tuning = PlanTuning(stationHz);
  rtlsdr_set_sample_rate(dongle->device, tuning.sampleRate);
  // A negative gainTenths selects automatic gain. Otherwise the gain is set manually in tenths of
  // a dB. The ppm correction is applied only when it is nonzero.
  rtlsdr_set_tuner_gain_mode(dongle->device, settings.gainTenths < 0 ? 0 : 1);
  if (settings.gainTenths >= 0) rtlsdr_set_tuner_gain(dongle->device, settings.gainTenths);
  if (settings.ppm != 0) rtlsdr_set_freq_correction(dongle->device, settings.ppm);
  rtlsdr_set_center_freq(dongle->device, tuning.centreHz);
  // Clears the dongle's buffer after it has been tuned and before reading starts.
  rtlsdr_reset_buffer(dongle->device);
  m_stationHz.store(stationHz, std::memory_order_release);
  m_demodulator = std::make_unique<CIqDemodulator>(tuning.sampleRate, tuning.offsetHz, m_sink);
  // Stored before the thread starts, because the thread reads m_dongle->device.
  m_dongle = std::move(dongle);
  m_ready.store(true, std::memory_order_release);
  m_dongle->reader = std::thread([this] {
    const auto callback = [](unsigned char* buffer, std::uint32_t length, void* context) {
      static_cast<CSdrRadio*>(context)->TakeIq(buffer, length);
    };
    // Blocks, calling TakeIq on this thread, until Stop cancels it or the device fails.
    const int result = rtlsdr_read_async(m_dongle->device, callback, this, 0, 0);
    if (!m_dongle->stopping.load())
      Fail("the RTL-SDR dongle stopped delivering samples (error " + std::to_string(result) + "); was it unplugged?");
  });
  if (m_events.ready) m_events.ready();
  return true;
#else
  (void)which;
  (void)stationHz;
  (void)settings;
  error = "this Farlo was built without librtlsdr; use an rtl_tcp server (rtltcp://host:port) instead";
  return false;
#endif
}

void CSdrRadio::Stop() {
  // The dongle is stopped in this order: flag set, read cancelled, thread joined, device closed.
  // Closing first would free the device while rtlsdr_read_async still used it.
  if (m_client) m_client->Stop();
#if defined(FARLO_HAVE_RTLSDR)
  if (m_dongle) {
    m_dongle->stopping.store(true);
    rtlsdr_cancel_async(m_dongle->device);
    if (m_dongle->reader.joinable()) m_dongle->reader.join();
    rtlsdr_close(m_dongle->device);
  }
#endif
  m_dongle.reset();
  m_ready.store(false, std::memory_order_release);
}

bool CSdrRadio::Tune(std::uint32_t stationHz) {
  if (!m_ready.load(std::memory_order_acquire)) return false;
  const SdrTuning tuning = PlanTuning(stationHz);
  m_stationHz.store(stationHz, std::memory_order_release);
  // Leaves the demodulator to the reader thread, which restarts the chain at the start of its next
  // TakeIq.
  m_retune.store(true, std::memory_order_release);
  if (m_client) m_client->Tune(tuning.centreHz);
#if defined(FARLO_HAVE_RTLSDR)
  if (m_dongle) rtlsdr_set_center_freq(m_dongle->device, tuning.centreHz);
#endif
  return true;
}

void CSdrRadio::TakeIq(const std::uint8_t* bytes, std::size_t count) {
  // The chain starts over for a new station: what it had locked on to was
  // the old one's.
  if (m_retune.exchange(false, std::memory_order_acq_rel)) m_demodulator->Retune(kSdrTuningOffset);
  m_demodulator->TakeBytes(bytes, count, IqFormat::kU8);
  m_sinceStats += count;
  // Publishes stats every 65536 bytes, which is 32768 u8 IQ pairs, so the lock is taken rarely on
  // the sample path.
  if (m_sinceStats >= 64 * 1024) {
    m_sinceStats = 0;
    const SdrSignalStats stats = m_demodulator->Stats();
    const std::lock_guard<std::mutex> guard(m_statsLock);
    m_stats = stats;
  }
}

void CSdrRadio::Fail(const std::string& reason) {
  // Cleared before the event, so a Tune made from inside the failed handler is refused.
  m_ready.store(false, std::memory_order_release);
  if (m_events.failed) m_events.failed(reason);
}

SdrSignalStats CSdrRadio::Stats() const {
  const std::lock_guard<std::mutex> guard(m_statsLock);
  return m_stats;
}

// ---------------------------------------------------------------------------

CMpxStream::CMpxStream(double sampleRate, IRdsBitSink& sink) : m_demodulator(sampleRate, sink) {}

void CMpxStream::Reset() {
  m_demodulator.Reset();
  m_haveOdd = false;
}

bool CMpxStream::Take(std::string_view bytes) {
  m_samples.clear();
  std::size_t i = 0;
  const auto byte = [&bytes](std::size_t at) { return static_cast<std::uint8_t>(bytes[at]); };
  // A byte left over from the last call is the low half of the first sample. For example, 5 bytes
  // give two samples and keep the fifth, and the next call's first byte completes it.
  if (m_haveOdd && !bytes.empty()) {
    m_samples.push_back(static_cast<std::int16_t>(static_cast<std::uint16_t>(m_odd | (byte(0) << 8))));
    m_haveOdd = false;
    i = 1;
  }
  for (; i + 1 < bytes.size(); i += 2)
    m_samples.push_back(static_cast<std::int16_t>(static_cast<std::uint16_t>(byte(i) | (byte(i + 1) << 8))));
  if (i < bytes.size()) {
    m_odd = byte(i);
    m_haveOdd = true;
  }
  m_demodulator.TakeS16(m_samples.data(), m_samples.size());
  const SdrSignalStats stats = m_demodulator.Stats();
  const std::lock_guard<std::mutex> guard(m_statsLock);
  m_stats = stats;
  // Always returns true.
  return true;
}

SdrSignalStats CMpxStream::Stats() const {
  const std::lock_guard<std::mutex> guard(m_statsLock);
  return m_stats;
}

std::string SdrLevelText(const SdrSignalStats& stats) {
  char text[64];
  // One decimal each, which stays well within 64 characters for any finite values.
  std::snprintf(text, sizeof text, "%.1f dBFS, RDS SNR %.1f dB", stats.levelDbfs, stats.rdsSnrDb);
  return text;
}

}  // namespace farlo
