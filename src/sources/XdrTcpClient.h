#pragma once
// A connection to a tuner server speaking the XDR line protocol over TCP:
// connects, answers the server's salt with the SHA-1 of salt and password,
// waits for the verdict and then passes on every byte the server sends. The
// protocol itself (lines, login) is XdrProtocol's; this is the transport.
//
// It reads on a worker thread of its own (see NetClient.h); its events come
// on that thread. Every failure ends in one `failed` event with a reason a
// listener can act on, and a server that stays silent runs into a timeout.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "sources/NetClient.h"
#include "sources/XdrProtocol.h"

namespace farlo {

class CXdrTcpClient final : public CNetClient {
 public:
  // Called on the client's worker thread, in this order: `authorised` once,
  // then `received` with the server's bytes after the login, in order;
  // `failed` ends it all, at any point. Any may be empty.
  struct Events {
    std::function<void()> authorised;
    std::function<void(std::string_view bytes)> received;
    std::function<void(const std::string& reason)> failed;
  };

  explicit CXdrTcpClient(Events events);
  ~CXdrTcpClient() override;
  CXdrTcpClient(const CXdrTcpClient&) = delete;
  CXdrTcpClient& operator=(const CXdrTcpClient&) = delete;

  // Starts connecting; `timeout` bounds the connection and then the login.
  void Open(const xdr::ServerAddress& address, std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Sends a command after the login; false (and nothing sent) before.
  bool Send(std::string bytes);
  bool IsAuthorised() const { return m_authorised.load(std::memory_order_acquire); }

 private:
  void OnConnected() override;
  void OnBytes(std::string_view bytes) override;
  void OnFailed(const std::string& reason) override;
  std::string ClosedReason() const override;

  Events m_events;
  std::chrono::milliseconds m_timeout{0};
  std::string m_where;  // "127.0.0.1:7373"
  // Worker thread only while a connection runs.
  std::unique_ptr<xdr::CLogin> m_login;
  CLineBuffer m_lines;
  std::atomic<bool> m_authorised{false};
};

}  // namespace farlo
