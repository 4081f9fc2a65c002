/*
 * Replays a capture through the real serial reader. CCaptureDevice serves ISerialDevice calls on
 * the reader thread, pulling capture items inside WaitEvent. Each bit becomes a DSR-on event with
 * RING holding the bit, followed by a DSR-off event; each chunk goes into a ring-buffer input
 * queue. In real time, every step waits until its capture time, and Stop cuts that wait short.
 * CReplayHost takes the decoder's and tuner's notifications and queues those raised on the reader
 * thread in a bounded queue. Run drains that queue on the calling thread, moving the manual clock
 * to each event's time. ReplayCapture wires the links, runs the port until the capture ends, and
 * gathers the counts.
 */
#include "sources/CaptureReplay.h"

#include <algorithm>
#include <thread>

#include "rds/BlockSync.h"
#include "rds/RdsDecoder.h"
#include "sources/SerialPort.h"
#include "tuner/TunerMonitor.h"

namespace farlo {

// ---------------------------------------------------------------------------
// The stand-in device

CCaptureDevice::CCaptureDevice(std::istream& capture, bool realTime, ICaptureReplayHooks* hooks)
    : m_reader(capture), m_realTime(realTime), m_hooks(hooks) {}

// Refused once the capture has ended, so a capture plays through only once; reopening after Close
// is allowed before that.
bool CCaptureDevice::Open(const std::string& /*portName*/) {
  std::lock_guard lock(m_mutex);
  if (m_open || m_ended) return false;
  m_open = true;
  m_stopped = false;
  m_mask = 0;
  return true;
}

// Stop comes first so that a paced wait on the reader thread wakes and sees the port closing.
void CCaptureDevice::Close() {
  Stop();
  std::lock_guard lock(m_mutex);
  m_open = false;
}

std::uint32_t CCaptureDevice::EventMask() const {
  std::lock_guard lock(m_mutex);
  return m_mask;
}

bool CCaptureDevice::SetEventMask(std::uint32_t mask) {
  std::lock_guard lock(m_mutex);
  if (!m_open) return false;
  m_mask = mask;
  // The next WaitEvent then returns once with no events, before any further capture item is
  // played.
  m_maskChanged = true;
  return true;
}

// Each bit counts as two half-bits, one per DSR edge, so 2375 half-bits are 1 s; with 250 ms of
// pauses the result is 1.25 s.
double CCaptureDevice::CaptureSeconds() const {
  return static_cast<double>(m_halfBits) / (2.0 * kBitsPerSecond) + static_cast<double>(m_pauseMs) / 1000.0;
}

// The first paced step anchors the start. Each later due time is computed from that start plus the
// total capture time, so delays in waking do not add up. wait_until returns the predicate's value,
// so a Stop gives false.
bool CCaptureDevice::Pace() {
  if (!m_realTime) return true;
  const auto now = std::chrono::steady_clock::now();
  if (!m_paceStarted) {
    m_paceStarted = true;
    m_paceStart = now;
  }
  const auto due = m_paceStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                     std::chrono::duration<double>(CaptureSeconds()));
  std::unique_lock lock(m_mutex);
  return !m_stopCv.wait_until(lock, due, [this] { return m_stopped; });
}

SerialWait CCaptureDevice::WaitEvent() {
  // Deferred to the next call so the reader has read and handled the chunk's bytes and posted
  // their effects before the capture moves on.
  if (m_afterChunk) {
    m_afterChunk = false;
    if (m_hooks) m_hooks->WaitUntilIdle();
  }
  for (;;) {
    std::uint32_t mask = 0;
    {
      std::lock_guard lock(m_mutex);
      if (m_stopped || !m_open) return {false, 0};
      if (m_maskChanged) {
        m_maskChanged = false;
        return {true, 0};
      }
      mask = m_mask;
    }
    if (m_ended) return {false, 0};

    // The second edge of a bit turns DSR off and leaves RING as the first edge set it.
    if (m_offEdgePending) {
      m_offEdgePending = false;
      ++m_halfBits;
      if (!Pace()) return {false, 0};
      m_status &= ~kModemDsrOn;
      // Without DSR in the mask, the edge still changes the status but raises no event, and the
      // loop plays on.
      if (mask & serialevent::kDsr) return {true, serialevent::kDsr};
      continue;
    }

    CaptureItem item;
    // End of stream and read failure both end the capture; the hook posts the end so that the
    // host's Run returns.
    if (!m_reader.Next(item)) {
      m_ended = true;
      if (m_hooks) m_hooks->OnCaptureEnd(false);
      return {false, 0};
    }
    switch (item.kind) {
      case CaptureItem::Kind::kBit:
        ++m_bits;
        ++m_halfBits;
        if (!Pace()) return {false, 0};
        // The on-edge replaces the whole status: DSR on, plus RING when the bit is 1.
        m_status = kModemDsrOn | (item.bit ? kModemRingOn : 0);
        m_offEdgePending = true;
        if (mask & serialevent::kDsr) return {true, serialevent::kDsr};
        break;
      case CaptureItem::Kind::kChunk: {
        ++m_chunks;
        // Bytes beyond a full input queue are lost, as in the driver.
        const std::size_t room = kInputQueueSize - m_inputCount;
        const std::size_t n = std::min(room, item.count);
        for (std::size_t i = 0; i < n; ++i) m_input[(m_inputHead + m_inputCount + i) % kInputQueueSize] = item.bytes[i];
        m_inputCount += n;
        // The wait for an idle host is armed only when the chunk was reported; a chunk with no
        // character event in the mask just sits in the queue.
        if (mask & serialevent::kRxChar) {
          m_afterChunk = true;
          return {true, serialevent::kRxChar};
        }
        break;
      }
      case CaptureItem::Kind::kPause:
        ++m_pauses;
        m_pauseMs += item.pauseMs;
        if (!Pace()) return {false, 0};
        break;
      case CaptureItem::Kind::kFail:
        // From here on ModemStatus and ReadWaiting return false, so the reader sees a failed port.
        m_ended = true;
        m_failedByCapture = true;
        if (m_hooks) m_hooks->OnCaptureEnd(true);
        return {false, 0};
    }
  }
}

bool CCaptureDevice::ModemStatus(std::uint32_t& status) {
  if (m_ended) return false;
  status = m_status;
  return true;
}

SerialRead CCaptureDevice::ReadWaiting(std::uint8_t* buffer, std::size_t maxBytes) {
  if (m_ended) return {false, 0};
  const std::size_t n = std::min(maxBytes, m_inputCount);
  // Copies from the head with wrap-around, then advances the head past what was taken.
  for (std::size_t i = 0; i < n; ++i) buffer[i] = m_input[(m_inputHead + i) % kInputQueueSize];
  m_inputHead = (m_inputHead + n) % kInputQueueSize;
  m_inputCount -= n;
  return {true, n};
}

bool CCaptureDevice::PurgeInput() {
  m_inputHead = 0;
  m_inputCount = 0;
  // The queue is emptied even after the end, but the call still reports failure then.
  return !m_ended;
}

void CCaptureDevice::Stop() {
  {
    std::lock_guard lock(m_mutex);
    // The flag is set under the lock and the notification sent afterwards, so a Pace that checks
    // the predicate cannot miss the stop.
    m_stopped = true;
  }
  m_stopCv.notify_all();
}

// ---------------------------------------------------------------------------
// The replay: the calling thread plays the user-interface thread

namespace {

// Stands between the decoder and tuner and the replay. A call made on the thread running Run is
// handled immediately; a call from any other thread is queued with the capture time of the moment
// it was made.
class CReplayHost final : public IRdsNotifications,
                          public IRdsTimers,
                          public ITunerNotifications,
                          public ICaptureReplayHooks {
 public:
  CReplayHost(CRdsDecoder& decoder, CTunerMonitor& tuner, CManualClock& clock, ICaptureReplayObserver* observer)
      : m_decoder(decoder), m_tuner(tuner), m_clock(clock), m_observer(observer ? observer : &m_noObserver) {}

  void SetDevice(const CCaptureDevice* device) { m_device = device; }

  // Runs the user-interface side until the capture has ended.
  void Run() {
    // Calls made on this thread from now on count as the user-interface side.
    m_consumer = std::this_thread::get_id();
    for (;;) {
      Event e;
      {
        std::unique_lock lock(m_mutex);
        m_notEmpty.wait(lock, [this] { return m_count > 0; });
        e = m_events[m_head];
        m_head = (m_head + 1) % kCapacity;
        --m_count;
        // Busy is set under the same lock as the dequeue, so WaitUntilIdle cannot see an empty,
        // idle queue while an event is still being handled.
        m_busy = true;
      }
      m_notFull.notify_one();
      // The clock moves before the handler runs, so decoding sees the time at which the block
      // arrived.
      AdvanceTo(e.seconds);
      Handle(e);
      {
        std::lock_guard lock(m_mutex);
        m_busy = false;
      }
      m_idle.notify_all();
      // The end event is handled like the others, so idle waiters are released before Run returns.
      if (e.kind == Event::kEnd) return;
    }
  }

  std::uint64_t BlocksQueued() const { return m_blocksQueued.load(std::memory_order_relaxed); }

  // IRdsNotifications
  void OnBlockQueued(std::uint8_t blockIndex) override {
    m_blocksQueued.fetch_add(1, std::memory_order_relaxed);
    Post({Event::kBlock, blockIndex, {}, Now()});
  }
  // These two are forwarded straight to the observer on the calling thread, not queued.
  void OnStationLost() override { m_observer->OnStationLost(); }
  void OnStateCleared() override { m_observer->OnStateCleared(); }

  // IRdsTimers (user-interface side only)
  void Arm(RdsTimerId id, std::uint32_t milliseconds) override {
    // Only the validity-off timer is emulated; arming any other timer is ignored.
    if (id != RdsTimerId::ValidityOff) return;
    // A window timer of 0 ms still waits the system's shortest period.
    m_validityPeriod = std::max<double>(milliseconds, 10.0) / 1000.0;
    m_validityDue = m_now + m_validityPeriod;
    m_validityArmed = true;
  }
  void Stop(RdsTimerId id) override {
    if (id == RdsTimerId::ValidityOff) m_validityArmed = false;
  }

  // ITunerNotifications
  void PostRetune(const RetuneRequest& request) override {
    // During a handled event this runs the retune at once; from the reader thread it is queued, so
    // retunes complete in posting order on the Run thread.
    if (OnConsumer()) {
      m_tuner.CompleteRetune(request);
    } else {
      Post({Event::kRetune, 0, request, Now()});
    }
  }
  void PostFrequency(FrequencyLookup lookup) override {
    if (OnConsumer()) {
      m_observer->OnFrequency(m_tuner.FrequencyText(), lookup);
    } else {
      Post({Event::kFrequency, static_cast<std::uint32_t>(lookup), {}, Now()});
    }
  }
  void PostTunerState(std::uint32_t which) override {
    if (OnConsumer()) {
      m_observer->OnTunerState(which);
    } else {
      Post({Event::kState, which, {}, Now()});
    }
  }

  // ICaptureReplayHooks (reader thread)
  void WaitUntilIdle() override {
    std::unique_lock lock(m_mutex);
    // Waits for an empty queue and no event in progress, both set by Run.
    m_idle.wait(lock, [this] { return m_count == 0 && !m_busy; });
  }
  // Posted for a failed and a clean end alike; the end event is what lets Run return.
  void OnCaptureEnd(bool /*failed*/) override { Post({Event::kEnd, 0, {}, Now()}); }

 private:
  struct Event {
    enum Kind : std::uint8_t { kBlock, kRetune, kFrequency, kState, kEnd };
    Kind kind = kEnd;
    // Holds the frequency lookup for kFrequency events and the state flags for kState events.
    std::uint32_t value = 0;
    RetuneRequest retune;
    double seconds = 0.0;
  };
  // Below the decoder's 120 blocks, so a fast replay waits for the decoding
  // instead of overflowing the block queue.
  static constexpr std::size_t kCapacity = 64;

  bool OnConsumer() const { return std::this_thread::get_id() == m_consumer; }
  double Now() const { return m_device ? m_device->CaptureSeconds() : 0.0; }

  void Post(const Event& e) {
    {
      std::unique_lock lock(m_mutex);
      // Blocks the reader thread while the queue is full, so a fast replay is held to the pace of
      // decoding.
      m_notFull.wait(lock, [this] { return m_count < kCapacity; });
      m_events[(m_head + m_count) % kCapacity] = e;
      ++m_count;
    }
    m_notEmpty.notify_one();
  }

  // Moves the clock to the event's capture time, firing the validity-off
  // timer on the way as a window timer would.
  void AdvanceTo(double seconds) {
    // Example: period 0.5 s, due at 1.0, event at 2.2: the timer fires at 1.0, 1.5 and 2.0, then
    // the clock moves to 2.2 with the next due at 2.5. The armed flag is checked again each round
    // because the decoder may stop or re-arm the timer inside OnValidityOffTimer.
    while (m_validityArmed && m_validityDue <= seconds) {
      MoveClock(m_validityDue);
      m_validityDue += m_validityPeriod;
      m_decoder.OnValidityOffTimer();
    }
    MoveClock(seconds);
  }

  void MoveClock(double seconds) {
    // The clock never moves backward; an event stamped at or before the current time leaves it
    // where it is.
    if (seconds <= m_now) return;
    m_clock.AdvanceSeconds(seconds - m_now);
    m_now = seconds;
  }

  void Handle(const Event& e) {
    switch (e.kind) {
      case Event::kBlock:
        m_observer->OnBlockDecoded(m_decoder.DecodeNextBlock());
        break;
      case Event::kRetune:
        m_tuner.CompleteRetune(e.retune);
        break;
      case Event::kFrequency:
        m_observer->OnFrequency(m_tuner.FrequencyText(), static_cast<FrequencyLookup>(e.value));
        break;
      case Event::kState:
        m_observer->OnTunerState(e.value);
        break;
      case Event::kEnd:
        break;
    }
  }

  CRdsDecoder& m_decoder;
  CTunerMonitor& m_tuner;
  CManualClock& m_clock;
  // An observer with empty methods, used when none is given so that m_observer is never null.
  ICaptureReplayObserver m_noObserver;
  ICaptureReplayObserver* m_observer;
  const CCaptureDevice* m_device = nullptr;
  std::thread::id m_consumer;
  // Atomic because the reader thread increments it while other threads may read it.
  std::atomic<std::uint64_t> m_blocksQueued{0};

  std::mutex m_mutex;
  std::condition_variable m_notEmpty, m_notFull, m_idle;
  std::array<Event, kCapacity> m_events{};
  std::size_t m_head = 0;
  std::size_t m_count = 0;
  bool m_busy = false;

  // User-interface side.
  double m_now = 0.0;
  bool m_validityArmed = false;
  double m_validityDue = 0.0;
  double m_validityPeriod = 0.0;
};

}  // namespace

CaptureReplayStats ReplayCapture(std::istream& capture, CRdsDecoder& decoder, CTunerMonitor& tuner, CManualClock& clock,
                                 const CaptureReplayOptions& options) {
  CaptureReplayStats stats;
  CReplayHost host(decoder, tuner, clock, options.observer);

  RdsDecoderLinks links;
  links.notifications = &host;
  links.timers = &host;
  links.country = options.country;
  links.tuner = &tuner;
  links.clock = &clock;
  decoder.SetLinks(links);
  tuner.SetLinks({&host, &decoder});

  auto owned = std::make_unique<CCaptureDevice>(capture, options.realTime, &host);
  // The port owns the device; this pointer is used only inside the block below, while the port is
  // still alive.
  CCaptureDevice* device = owned.get();
  host.SetDevice(device);
  {
    CSerialPort port(std::move(owned), {&decoder, &tuner});
    stats.started = port.OpenAndStart("capture");
    // Run is entered only when the reader thread started, since only that thread posts the end
    // event that makes Run return.
    if (stats.started) host.Run();
    port.Stop();
    stats.bits = device->Bits();
    stats.chunks = device->Chunks();
    stats.pauses = device->Pauses();
    stats.skippedLines = device->SkippedLines();
    stats.firstSkippedLine = device->FirstSkippedLine();
    stats.readFailed = device->ReadFailed();
    stats.portFailed = device->FailedByCapture();
    stats.seconds = device->CaptureSeconds();
  }
  // Read after the replay, once the reader thread no longer raises block notifications.
  stats.blocksQueued = host.BlocksQueued();

  // Notification and timer links are cleared so that neither the decoder nor the tuner keeps a
  // pointer to the host once it goes out of scope.
  links.notifications = nullptr;
  links.timers = nullptr;
  decoder.SetLinks(links);
  tuner.SetLinks({nullptr, &decoder});
  return stats;
}

}  // namespace farlo
