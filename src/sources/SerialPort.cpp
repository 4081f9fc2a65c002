#include "sources/SerialPort.h"

#include <system_error>

#include "rds/RdsDecoder.h"

namespace farlo {

CSerialPort::CSerialPort(std::unique_ptr<ISerialDevice> device, const SerialPortLinks& links)
    : m_device(std::move(device)),
      m_decoder(links.decoder),
      m_sync(links.decoder ? &links.decoder->SharedCurrentPi() : nullptr),
      m_parser(links.tuner) {}

CSerialPort::~CSerialPort() { Stop(); }

bool CSerialPort::OpenAndStart(const std::string& portName) {
  if (m_open || !m_device) return false;
  m_running.store(false, std::memory_order_release);
  m_readerFailed.store(false, std::memory_order_release);
  if (!m_device->Open(portName)) return false;
  m_open = true;
  m_running.store(true, std::memory_order_release);
  try {
    m_reader = std::thread([this] { ReaderThread(); });
  } catch (const std::system_error&) {
    m_running.store(false, std::memory_order_release);
    m_device->Stop();
    m_device->Close();
    m_open = false;
    return false;
  }
  return true;
}

bool CSerialPort::Stop() {
  m_running.store(false, std::memory_order_release);
  if (!m_open) return true;
  {
    std::lock_guard lock(m_maskMutex);
    m_device->SetEventMask(0);
  }
  // The mask change ends the pending wait; Stop also ends any wait the
  // reader may still start, for example a reader that is just starting.
  m_device->Stop();
  if (m_reader.joinable()) m_reader.join();
  m_device->PurgeInput();
  m_device->Close();
  m_open = false;
  return true;
}

bool CSerialPort::EnableBitCapture() { return ChangeEvents(serialevent::kDsr, 0); }
bool CSerialPort::DisableBitCapture() { return ChangeEvents(0, serialevent::kDsr); }
bool CSerialPort::EnableCharacterEvents() { return ChangeEvents(serialevent::kRxChar, 0); }

bool CSerialPort::ChangeEvents(std::uint32_t add, std::uint32_t remove) {
  if (!m_device) return false;
  // The reader adds its events while the user-interface thread may be
  // switching capture: without the lock one change could undo the other.
  std::lock_guard lock(m_maskMutex);
  const std::uint32_t mask = (m_device->EventMask() | add) & ~remove;
  return m_device->SetEventMask(mask);
}

void CSerialPort::ReaderThread() {
  EnableBitCapture();
  EnableCharacterEvents();
  while (m_running.load(std::memory_order_acquire)) {
    const SerialWait wait = m_device->WaitEvent();
    if (!wait.ok) {
      // Stopped, or the port is gone: a failing wait would fail again at
      // once, so the reader ends instead of spinning.
      if (m_running.load(std::memory_order_acquire)) m_readerFailed.store(true, std::memory_order_release);
      break;
    }
    if (!m_running.load(std::memory_order_acquire)) break;
    if (wait.events & serialevent::kDsr) {
      // Characters reported with the same wait are read at a later event.
      ModemStatusStep();
    } else if (wait.events & serialevent::kRxChar) {
      ReceiveStep();
    }
  }
}

void CSerialPort::ModemStatusStep() {
  std::uint32_t status = 0;
  if (!m_device->ModemStatus(status)) return;
  if (status & kModemDsrOn) return;  // one bit per clock cycle, on DSR going off
  const SyncedBlock block = m_sync.TakeBit(status);
  if (block.index != CBlockSync::kBlockNone && m_decoder != nullptr) m_decoder->PushBlock(block.index, block.word);
}

void CSerialPort::ReceiveStep() {
  std::uint8_t buffer[kMaxChunk];
  const SerialRead read = m_device->ReadWaiting(buffer, kMaxChunk);
  if (read.ok && read.count == 0) return;
  m_device->PurgeInput();  // whatever the read returned: one chunk per event
  if (read.ok) m_parser.Receive(buffer, read.count < kMaxChunk ? read.count : kMaxChunk);
}

}  // namespace farlo
