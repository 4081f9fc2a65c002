#pragma once
// An rtl_tcp server of our own on the loopback address, for the tests of the
// rtl_tcp client, of "farlo-cli listen" and of the window's live source: it
// sends the 12-byte header, then the IQ bytes it was given, over and over,
// as fast as the client takes them, and records the 5-byte commands it
// receives. It can also misbehave: close after some bytes, stall after the
// header, or answer with something that is no header.

#include <asio.hpp>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace farlo::test {

class RtlTcpTestServer {
 public:
  enum class Behaviour { kServe, kCloseAfter, kStall, kGarbage };

  struct Command {
    std::uint8_t code = 0;
    std::uint32_t value = 0;
    friend bool operator==(const Command&, const Command&) = default;
  };

  explicit RtlTcpTestServer(std::vector<std::uint8_t> iq, Behaviour behaviour = Behaviour::kServe,
                            std::size_t closeAfter = 0)
      : m_iq(std::move(iq)), m_behaviour(behaviour), m_closeAfter(closeAfter) {
    const asio::ip::tcp::endpoint loopback(asio::ip::address_v4::loopback(), 0);
    m_acceptor.open(loopback.protocol());
    m_acceptor.bind(loopback);
    m_acceptor.listen();
    m_port = m_acceptor.local_endpoint().port();
    Accept();
    m_thread = std::thread([this] { m_io.run(); });
  }
  ~RtlTcpTestServer() {
    asio::post(m_io, [this] {
      std::error_code ignored;
      m_acceptor.close(ignored);
      if (m_peer) m_peer->close(ignored);
      m_stopped = true;
    });
    m_thread.join();
  }
  RtlTcpTestServer(const RtlTcpTestServer&) = delete;
  RtlTcpTestServer& operator=(const RtlTcpTestServer&) = delete;

  int Port() const { return m_port; }
  std::vector<Command> Commands() const {
    const std::lock_guard<std::mutex> guard(m_lock);
    return m_commands;
  }
  // The last value of a command, or `none`.
  std::uint32_t Last(std::uint8_t code, std::uint32_t none = 0) const {
    const std::lock_guard<std::mutex> guard(m_lock);
    for (auto it = m_commands.rbegin(); it != m_commands.rend(); ++it)
      if (it->code == code) return it->value;
    return none;
  }

 private:
  using Socket = std::shared_ptr<asio::ip::tcp::socket>;

  void Accept() {
    m_acceptor.async_accept([this](const std::error_code& ec, asio::ip::tcp::socket socket) {
      if (ec) return;
      std::error_code ignored;
      if (m_peer) m_peer->close(ignored);
      m_peer = std::make_shared<asio::ip::tcp::socket>(std::move(socket));
      m_sent = 0;
      m_pending.clear();
      const std::string header = m_behaviour == Behaviour::kGarbage ? std::string("HTTP/1.0 200")
                                                                    : std::string("RTL0\0\0\0\x05\0\0\0\x1d", 12);
      auto data = std::make_shared<std::string>(header);
      const Socket peer = m_peer;
      asio::async_write(*peer, asio::buffer(*data), [this, peer, data](const std::error_code& e, std::size_t) {
        if (e || m_behaviour == Behaviour::kStall || m_behaviour == Behaviour::kGarbage) return;
        SendMore(peer);
      });
      Read(m_peer);
      Accept();
    });
  }

  void SendMore(const Socket& peer) {
    if (m_stopped || m_iq.empty()) return;
    constexpr std::size_t kChunk = 16384;
    const std::size_t at = m_sent % m_iq.size();
    std::size_t n = std::min(kChunk, m_iq.size() - at);
    if (m_behaviour == Behaviour::kCloseAfter) {
      if (m_sent >= m_closeAfter) {
        // An orderly end: every byte sent arrives before it.
        std::error_code ignored;
        peer->shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
        return;
      }
      n = std::min(n, m_closeAfter - m_sent);
    }
    asio::async_write(*peer, asio::buffer(m_iq.data() + at, n),
                      [this, peer](const std::error_code& e, std::size_t sent) {
                        if (e) return;
                        m_sent += sent;
                        SendMore(peer);
                      });
  }

  void Read(const Socket& peer) {
    peer->async_read_some(asio::buffer(m_buffer), [this, peer](const std::error_code& ec, std::size_t size) {
      if (ec) return;
      m_pending.append(m_buffer.data(), size);
      const std::lock_guard<std::mutex> guard(m_lock);
      while (m_pending.size() >= 5) {
        Command c;
        c.code = static_cast<std::uint8_t>(m_pending[0]);
        for (int i = 1; i < 5; ++i) c.value = (c.value << 8) | static_cast<std::uint8_t>(m_pending[i]);
        m_commands.push_back(c);
        m_pending.erase(0, 5);
      }
      Read(peer);
    });
  }

  asio::io_context m_io;
  asio::ip::tcp::acceptor m_acceptor{m_io};
  Socket m_peer;
  std::thread m_thread;
  int m_port = 0;
  std::vector<std::uint8_t> m_iq;
  Behaviour m_behaviour;
  std::size_t m_closeAfter;
  // The server's thread only.
  std::array<char, 256> m_buffer{};
  std::string m_pending;
  std::size_t m_sent = 0;
  bool m_stopped = false;
  mutable std::mutex m_lock;
  std::vector<Command> m_commands;
};

}  // namespace farlo::test
