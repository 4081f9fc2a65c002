#pragma once
// Inputs read as they arrive from a file, a named pipe or standard input, on
// a reader thread of their own:
//
//   CStreamReader   the thread: one chunk held at a time, so an endless
//                   input never makes the program grow; a pipe is opened
//                   without blocking, so one without a writer yet never holds
//                   up the caller, and Stop() never waits on a silent writer
//   CHexGroupStream group lines, as an SDR decoder writes them ("hex:-")
//   CXdrLogStream   a recorded XDR line log, at the pace a receiver reports
//                   ("xdr-file:")

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "rds/BlockSync.h"

namespace farlo {

class CRdsDecoder;
class CXdrReceiver;

// What a stream delivers to; both calls come on the reader thread.
class IStreamConsumer {
 public:
  virtual ~IStreamConsumer() = default;
  // One chunk of the input; false stops reading (no end is reported then).
  virtual bool Take(std::string_view bytes) = 0;
  // The input has ended (not called when stopped).
  virtual void Finish() {}
};

class CStreamReader {
 public:
  // `path` "-" is standard input.
  explicit CStreamReader(std::string path) : m_path(std::move(path)) {}
  ~CStreamReader();
  CStreamReader(const CStreamReader&) = delete;
  CStreamReader& operator=(const CStreamReader&) = delete;

  // Opens the input and starts the reader thread, which hands each chunk to
  // `consumer` and, at the end of the input, calls its Finish() and then
  // `ended`. False, with the reason, when the input cannot be opened.
  bool Open(IStreamConsumer& consumer, std::function<void()> ended, std::string& error);
  // Ends the reader and waits for it; nothing is delivered afterwards.
  void Stop();

  // For a consumer on the reader thread: waits `time`, true when Stop()
  // came meanwhile.
  bool WaitFor(std::chrono::milliseconds time);
  bool Stopping();

  const std::string& Path() const { return m_path; }

 private:
  void Run();
  void WakeReader();
  void CloseInput();

  std::string m_path;
  IStreamConsumer* m_consumer = nullptr;
  std::function<void()> m_ended;
  std::thread m_thread;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_stopping = false;
  int m_fd = -1;
  bool m_ownFd = false;
#ifdef _WIN32
  std::ifstream m_file;
#else
  int m_wakePipe[2] = {-1, -1};
#endif
};

// Whole group lines through the replays' hex line reader onto the decoder's
// queue; an overlong line is dropped whole. The quality history records
// every block of a group line.
class CHexGroupStream final : public IStreamConsumer {
 public:
  explicit CHexGroupStream(CRdsDecoder* decoder);
  bool Take(std::string_view bytes) override;
  // Forgets a half line (before the input is opened again).
  void Reset() { m_line.clear(); }
  CBlockSync& Quality() { return m_quality; }

 private:
  CRdsDecoder* m_decoder;
  CBlockSync m_quality;
  std::string m_line;
};

// A recorded line log through a receiver: frequency and level reports at
// once, each group after a receiver's group time, so the log plays as the
// receiver reported it.
class CXdrLogStream final : public IStreamConsumer {
 public:
  // A receiver reports about 11.4 groups a second.
  static constexpr std::chrono::milliseconds kGroupTime{88};

  CXdrLogStream(CXdrReceiver& receiver, CStreamReader& reader) : m_receiver(receiver), m_reader(reader) {}
  bool Take(std::string_view bytes) override;
  // A last line without its line end was still written whole.
  void Finish() override;
  void Reset() { m_lineStart = true; }

 private:
  CXdrReceiver& m_receiver;
  CStreamReader& m_reader;
  bool m_lineStart = true;
};

}  // namespace farlo
