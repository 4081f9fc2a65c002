#pragma once
// CSerialPort: the port that the RDS demodulator and the tuner interface
// are wired to, and its reader thread. The reader takes one RDS bit at
// every change of DSR to off, runs the block synchroniser and queues the
// blocks it finds on the decoder; the characters it receives go, at most
// 20 at a time, to the tuner-word parser.
//
// Threads: the user-interface thread opens, stops and switches bit capture;
// the reader thread runs the two steps. The device does the waiting.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "rds/BlockSync.h"
#include "sources/SerialDevice.h"
#include "tuner/TunerWordParser.h"

namespace farlo {

class CRdsDecoder;
class CTunerMonitor;

struct SerialPortLinks {
  CRdsDecoder* decoder = nullptr;  // where blocks go, and whose current PI the synchroniser reads
  CTunerMonitor* tuner = nullptr;  // the document's tuner, fed by the parser
};

class CSerialPort {
 public:
  // The most bytes handed to the parser per receive event; the rest of the
  // input queue is discarded, so one read is one tuner word.
  static constexpr std::size_t kMaxChunk = 20;

  CSerialPort(std::unique_ptr<ISerialDevice> device, const SerialPortLinks& links);
  ~CSerialPort();
  CSerialPort(const CSerialPort&) = delete;
  CSerialPort& operator=(const CSerialPort&) = delete;

  // Opens the port and starts the reader thread. True only when both
  // worked; on false no thread runs and the port is closed again. The
  // caller copies the RDS settings into the decoder first.
  bool OpenAndStart(const std::string& portName);
  // Ends the reader thread, waiting for it, then empties and closes the
  // port: no step of the reader runs after the port is closed. Returns true.
  bool Stop();

  // Bit capture: add or remove the DSR event; received characters keep
  // waking the reader either way.
  bool EnableBitCapture();
  bool DisableBitCapture();
  // Adds the character event; the reader does this when it starts.
  bool EnableCharacterEvents();

  // For the quality operations, on the user-interface thread.
  CBlockSync& BlockSync() { return m_sync; }
  CTunerWordParser& TunerWordParser() { return m_parser; }

  bool IsRunning() const { return m_running.load(std::memory_order_acquire); }
  // The reader ended because the port failed (for example a USB adapter was
  // pulled out); the program runs on without RDS and tuner data.
  bool ReaderFailed() const { return m_readerFailed.load(std::memory_order_acquire); }

 private:
  void ReaderThread();
  void ModemStatusStep();
  void ReceiveStep();
  bool ChangeEvents(std::uint32_t add, std::uint32_t remove);

  std::unique_ptr<ISerialDevice> m_device;
  CRdsDecoder* m_decoder;
  std::atomic<bool> m_running{false};
  std::atomic<bool> m_readerFailed{false};
  bool m_open = false;     // user-interface thread only
  std::mutex m_maskMutex;  // one read-modify-write of the event mask at a time
  CBlockSync m_sync;
  CTunerWordParser m_parser;
  std::thread m_reader;
};

}  // namespace farlo
