#pragma once
// A tuner server of our own on the loopback address, for the tests of the
// XDR client, of "farlo-cli listen" and of the window's live source: it
// sends its salt, checks the answer against its password and then plays a
// script of report lines. It runs on a thread of its own, so the code under
// test may block its own thread while it listens.

#include <asio.hpp>
#include <array>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "common/Sha1.h"
#include "sources/XdrProtocol.h"

namespace farlo::test {

class TestServer {
 public:
  explicit TestServer(std::string password, std::string script = {}, bool silent = false)
      : m_password(std::move(password)), m_script(std::move(script)), m_silent(silent) {
    const asio::ip::tcp::endpoint loopback(asio::ip::address_v4::loopback(), 0);
    m_acceptor.open(loopback.protocol());
    m_acceptor.bind(loopback);
    m_acceptor.listen();
    m_port = m_acceptor.local_endpoint().port();
    Accept();
    m_thread = std::thread([this] { m_io.run(); });
  }
  ~TestServer() {
    // Closing on the server's thread: the client sees the connection end.
    asio::post(m_io, [this] {
      std::error_code ignored;
      m_acceptor.close(ignored);
      if (m_peer) m_peer->close(ignored);
    });
    m_thread.join();
  }
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  xdr::ServerAddress Address(const std::string& password) const { return {password, "127.0.0.1", m_port}; }
  // All that the clients sent, in order.
  std::string Received() const {
    const std::lock_guard<std::mutex> guard(m_lock);
    return m_received;
  }

 private:
  void Accept() {
    m_acceptor.async_accept([this](const std::error_code& ec, asio::ip::tcp::socket socket) {
      if (ec) return;
      // Each connection logs in anew (a listener may reconnect).
      std::error_code ignored;
      if (m_peer) m_peer->close(ignored);
      m_peer = std::make_shared<asio::ip::tcp::socket>(std::move(socket));
      m_answered = false;
      m_login.clear();
      if (!m_silent) Send(m_peer, "5f3a0c9e\n");
      Read(m_peer);
      Accept();
    });
  }
  void Send(const std::shared_ptr<asio::ip::tcp::socket>& peer, std::string bytes, bool thenClose = false) {
    auto data = std::make_shared<std::string>(std::move(bytes));
    asio::async_write(*peer, asio::buffer(*data), [peer, data, thenClose](const std::error_code&, std::size_t) {
      std::error_code ignored;
      if (thenClose) peer->shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
    });
  }
  void Read(const std::shared_ptr<asio::ip::tcp::socket>& peer) {
    peer->async_read_some(asio::buffer(m_buffer), [this, peer](const std::error_code& ec, std::size_t size) {
      if (ec) return;
      const std::string bytes(m_buffer.data(), size);
      {
        const std::lock_guard<std::mutex> guard(m_lock);
        m_received += bytes;
      }
      if (!m_silent && !m_answered) OnLogin(peer, bytes);
      Read(peer);
    });
  }
  void OnLogin(const std::shared_ptr<asio::ip::tcp::socket>& peer, const std::string& bytes) {
    m_login += bytes;
    const std::size_t end = m_login.find('\n');
    if (end == std::string::npos) return;
    m_answered = true;
    if (m_login.substr(0, end) == Sha1Hex("5f3a0c9e" + m_password)) {
      Send(peer, "OK\n" + m_script);
    } else {
      Send(peer, "a0\n", true);
    }
  }

  asio::io_context m_io;
  asio::ip::tcp::acceptor m_acceptor{m_io};
  std::shared_ptr<asio::ip::tcp::socket> m_peer;
  std::thread m_thread;
  int m_port = 0;
  std::string m_password;
  std::string m_script;
  bool m_silent;
  // The server's thread only.
  std::array<char, 4096> m_buffer{};
  std::string m_login;  // what this connection sent before the verdict
  bool m_answered = false;
  mutable std::mutex m_lock;
  std::string m_received;
};

}  // namespace farlo::test
