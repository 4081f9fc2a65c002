#pragma once
// A TCP connection run by a worker thread of its own: it connects within a
// time limit, hands every byte that arrives to its subclass, writes what any
// thread gives it, and ends with exactly one failure reason the listener can
// act on. Stop(), from any other thread, closes the connection and joins the
// worker promptly; nothing of the subclass runs after it returns.
//
// The subclasses speak a protocol over it (the tuner server's XDR lines, a
// software radio's samples); the transport (standalone Asio, Winsock on
// Windows) stays inside NetClient.cpp.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

namespace farlo {

class CNetClient {
 public:
  CNetClient(const CNetClient&) = delete;
  CNetClient& operator=(const CNetClient&) = delete;
  // A subclass calls Stop() in its own destructor, before its members go.
  virtual ~CNetClient();

  // Closes the connection and waits for the worker; no hook runs afterwards.
  // Any thread but the worker's (never from a hook); a stopped client stays
  // quiet and may be started again.
  void Stop();
  // Queues `bytes` for sending, from any thread, in order; dropped when the
  // connection is not (or no longer) up.
  void Write(std::string bytes);

 protected:
  // `peer` names the other side in the reasons: "the tuner server".
  explicit CNetClient(std::string peer);

  // Stops a running connection, then starts the worker, which connects to
  // `host`:`port` (a name or a numeric address); `where` is how the reasons
  // name the address. Fails with "no answer" when `timeout` passes first.
  void Start(const std::string& host, std::uint16_t port, std::string where, std::chrono::milliseconds timeout);

  // The hooks, all on the worker thread.
  virtual void OnConnected() {}
  virtual void OnBytes(std::string_view bytes) = 0;
  // Exactly once per connection, unless Stop() came first.
  virtual void OnFailed(const std::string& reason) = 0;
  // The reason when the other side closes the connection.
  virtual std::string ClosedReason() const;

  // For the hooks (worker thread): ends the connection with `reason`.
  void Fail(const std::string& reason);
  // For the hooks: fails with `reason` unless ClearDeadline() comes within
  // `timeout`; a new deadline replaces the old.
  void SetDeadline(std::chrono::milliseconds timeout, std::string reason);
  void ClearDeadline();
  // "The tuner server at 127.0.0.1:7373" and its lower-case form.
  std::string PeerAt(bool capital) const;

 private:
  void ReadMore();
  void WriteNext();
  // A read or write ended by `ec`: closed by the other side, or broken.
  void FailLost(const std::error_code& ec);

  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

// Splits what arrives into lines ending in '\n' (the '\n' dropped; a '\r'
// before it is kept for the protocol to judge).
class CLineBuffer {
 public:
  void Append(std::string_view bytes) { m_pending.append(bytes); }
  // The next whole line, false when none is complete.
  bool Next(std::string& line);
  // What is left after the whole lines, handed over.
  std::string TakeRest();
  std::size_t Pending() const { return m_pending.size() - m_start; }

 private:
  std::string m_pending;
  std::size_t m_start = 0;
};

}  // namespace farlo
