#include "platform/QtTonePlayer.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QByteArray>
#include <QCoreApplication>
#include <QIODevice>
#include <QMediaDevices>
#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>

namespace farlo {

namespace {

constexpr int kSampleRate = 44100;
constexpr double kAmplitude = 0.3 * 32767.0;
// Rising and falling edges keep the tone from clicking.
constexpr int kRampSamples = kSampleRate / 500;
constexpr int kPollMs = 5;

QByteArray SineSamples(int frequencyHz, int milliseconds) {
  const int count = static_cast<int>(static_cast<std::int64_t>(kSampleRate) * milliseconds / 1000);
  QByteArray bytes(count * static_cast<int>(sizeof(std::int16_t)), Qt::Uninitialized);
  auto* samples = reinterpret_cast<std::int16_t*>(bytes.data());
  const double step = 2.0 * 3.14159265358979323846 * frequencyHz / kSampleRate;
  for (int i = 0; i < count; ++i) {
    double gain = 1.0;
    if (i < kRampSamples) gain = static_cast<double>(i) / kRampSamples;
    if (count - 1 - i < kRampSamples) gain = std::min(gain, static_cast<double>(count - 1 - i) / kRampSamples);
    samples[i] = static_cast<std::int16_t>(kAmplitude * gain * std::sin(step * i));
  }
  return bytes;
}

// Waits until the deadline or a stop, whichever comes first.
void WaitUntil(std::chrono::steady_clock::time_point deadline, const CStopSignal& stop) {
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || stop.WaitFor(static_cast<int>(left.count()))) return;
  }
}

}  // namespace

struct CQtTonePlayer::Output {
  QAudioDevice device;
  QAudioFormat format;
  bool prepared = false;
};

CQtTonePlayer::CQtTonePlayer() : m_output(std::make_unique<Output>()) {
  m_output->format.setSampleRate(kSampleRate);
  m_output->format.setChannelCount(1);
  m_output->format.setSampleFormat(QAudioFormat::Int16);
}

void CQtTonePlayer::Prepare() {
  if (m_output->prepared) return;
  // The audio system needs the application object.
  if (QCoreApplication::instance() == nullptr) return;
  m_output->prepared = true;
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (!device.isNull() && device.isFormatSupported(m_output->format)) m_output->device = device;
}

bool CQtTonePlayer::Prepared() const { return m_output->prepared; }

CQtTonePlayer::~CQtTonePlayer() = default;

bool CQtTonePlayer::HasOutput() const { return !m_output->device.isNull(); }

void CQtTonePlayer::Tone(int frequencyHz, int milliseconds, const CStopSignal& stop) {
  const auto start = std::chrono::steady_clock::now();
  const auto deadline = start + std::chrono::milliseconds(std::max(milliseconds, 0));
  // Without a device, or above what the samples can carry, the tone is only
  // a pause of its length.
  if (!HasOutput() || frequencyHz <= 0 || frequencyHz >= kSampleRate / 2 || milliseconds <= 0) {
    WaitUntil(deadline, stop);
    return;
  }

  auto sink = std::make_unique<QAudioSink>(m_output->device, m_output->format);
  QIODevice* io = sink->start();
  if (io == nullptr || sink->error() != QAudio::NoError) {
    WaitUntil(deadline, stop);
    return;
  }
  const QByteArray samples = SineSamples(frequencyHz, milliseconds);
  qsizetype written = 0;
  // Push the samples as the output takes them; the clock, not the device,
  // decides when the tone ends, so a stalled output cannot hang the player.
  while (std::chrono::steady_clock::now() < deadline && !stop.IsSet()) {
    if (written < samples.size() && sink->error() == QAudio::NoError) {
      const qsizetype room = std::min<qsizetype>(sink->bytesFree(), samples.size() - written);
      if (room > 0) {
        const qint64 n = io->write(samples.constData() + written, room);
        if (n > 0) written += n;
      }
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, kPollMs);
    stop.WaitFor(kPollMs);
  }
  sink->stop();
}

}  // namespace farlo
