/*
 * Runs a TCP client on asio. Start parses or resolves the host and connects under a deadline, then
 * reads without pause; each Start builds a fresh Connection whose io_context is run by one worker
 * thread. All handlers, and so the hooks OnConnected, OnBytes and OnFailed, run on that worker.
 * The ended flag, set once by Fail, makes every later handler return early. Write may be called
 * from any thread: it posts the bytes into the io_context, where they are queued and sent one at a
 * time. CLineBuffer splits received text into lines at '\n'.
 */
#include "sources/NetClient.h"

#include <array>
#include <asio.hpp>
#include <cctype>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace farlo {

// One connection: its own I/O context, so that nothing queued for an old
// connection (a write, a timer) can reach a new one.
struct CNetClient::Impl {
  struct Connection {
    asio::io_context io;
    asio::ip::tcp::resolver resolver{io};
    asio::ip::tcp::socket socket{io};
    asio::steady_timer deadline{io};
    // Worker thread only from here on.
    bool connected = false;
    bool ended = false;
    unsigned deadlineRound = 0;  // a deadline that was replaced stays quiet
    std::deque<std::string> writes;
    // The target of every read; it is reused for each read, so the bytes are valid only during
    // OnBytes.
    std::array<char, 4096> buffer{};
  };

  explicit Impl(std::string peerName) : peer(std::move(peerName)) {}

  std::string peer;
  // Appears after "at" in every message built by PeerAt.
  std::string where;
  // Guards `connection` against Write() on other threads. The worker reads
  // the pointer unguarded: it is only replaced while no worker runs.
  std::mutex lock;
  std::unique_ptr<Connection> connection;
  std::thread worker;
};

namespace {

// These errors are reported as the peer closing the connection; every other error is reported as a
// broken connection.
bool IsClose(const std::error_code& ec) {
  return ec == asio::error::eof || ec == asio::error::connection_reset || ec == asio::error::broken_pipe ||
         ec == asio::error::connection_aborted;
}

}  // namespace

CNetClient::CNetClient(std::string peer) : m_impl(std::make_unique<Impl>(std::move(peer))) {}

CNetClient::~CNetClient() { Stop(); }

// Example: peer "relay" with where "port 5" gives "Relay at port 5" when capital is true.
std::string CNetClient::PeerAt(bool capital) const {
  std::string text = m_impl->peer + " at " + m_impl->where;
  if (capital && !text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

std::string CNetClient::ClosedReason() const { return PeerAt(true) + " closed the connection"; }

void CNetClient::Stop() {
  Impl::Connection* connection = nullptr;
  {
    const std::lock_guard<std::mutex> guard(m_impl->lock);
    connection = m_impl->connection.get();
  }
  // The lock is not held across the stop and the join, so Write on another thread is not blocked
  // while the worker finishes.
  if (connection == nullptr) return;
  // The worker returns from run() after the handler it is in, if any; the
  // ones still queued never run.
  connection->io.stop();
  if (m_impl->worker.joinable()) m_impl->worker.join();
  const std::lock_guard<std::mutex> guard(m_impl->lock);
  // Cleared under the lock, so a later Write finds no connection and drops its bytes.
  m_impl->connection.reset();
}

void CNetClient::Start(const std::string& host, std::uint16_t port, std::string where,
                       std::chrono::milliseconds timeout) {
  // The old worker is joined before the pointer is replaced, which keeps the worker's unguarded
  // reads of it valid.
  Stop();
  m_impl->where = std::move(where);
  Impl::Connection* connection = nullptr;
  {
    const std::lock_guard<std::mutex> guard(m_impl->lock);
    m_impl->connection = std::make_unique<Impl::Connection>();
    connection = m_impl->connection.get();
  }
  // One deadline covers both resolving and connecting; it is set before the worker starts, so it
  // is already queued when run() begins.
  SetDeadline(timeout, "Cannot connect to " + PeerAt(false) + ": no answer");

  auto connected = [this, connection](const std::error_code& ec) {
    if (connection->ended) return;
    if (ec) {
      Fail("Cannot connect to " + PeerAt(false) + ": " + ec.message());
      return;
    }
    connection->connected = true;
    ClearDeadline();
    OnConnected();
    ReadMore();
  };
  std::error_code ec;
  // A literal address is connected to directly, without going through the resolver.
  const asio::ip::address address = asio::ip::make_address(host, ec);
  if (!ec) {
    connection->socket.async_connect(asio::ip::tcp::endpoint(address, port), connected);
  } else {
    connection->resolver.async_resolve(
        host, std::to_string(port),
        [this, connection, connected](const std::error_code& error,
                                      const asio::ip::tcp::resolver::results_type& hosts) {
          if (connection->ended) return;
          if (error) {
            Fail("Cannot connect to " + PeerAt(false) + ": " + error.message());
            return;
          }
          // Tries each resolved endpoint in turn and reports only the final outcome to the shared
          // connect handler.
          asio::async_connect(connection->socket, hosts,
                              [connected](const std::error_code& e, const asio::ip::tcp::endpoint&) { connected(e); });
        });
  }

  m_impl->worker = std::thread([this, connection] {
    try {
      // Returns once no work is left, for example after Fail has cancelled and closed everything,
      // or when Stop stops the context.
      connection->io.run();
    } catch (const std::exception& e) {
      // A hook that threw (out of memory): the connection ends with it.
      Fail("The connection to " + PeerAt(false) + " failed: " + e.what());
    }
  });
}

void CNetClient::ReadMore() {
  Impl::Connection* connection = m_impl->connection.get();
  connection->socket.async_read_some(asio::buffer(connection->buffer),
                                     [this, connection](const std::error_code& ec, std::size_t size) {
                                       // A read is issued again only after OnBytes returns, so the
                                       // buffer is never overwritten while its view is in use; a
                                       // hook that ended the connection stops the loop.
                                       if (connection->ended) return;
                                       if (ec) {
                                         FailLost(ec);
                                         return;
                                       }
                                       OnBytes(std::string_view(connection->buffer.data(), size));
                                       if (!connection->ended) ReadMore();
                                     });
}

void CNetClient::Write(std::string bytes) {
  const std::lock_guard<std::mutex> guard(m_impl->lock);
  Impl::Connection* connection = m_impl->connection.get();
  if (connection == nullptr) return;
  // Posting keeps the write queue touched only on the worker; bytes sent before the connect
  // completes or after the end are dropped.
  asio::post(connection->io, [this, connection, bytes = std::move(bytes)]() mutable {
    if (!connection->connected || connection->ended) return;
    connection->writes.push_back(std::move(bytes));
    // A send starts only when the queue was empty; otherwise the completion of the write in flight
    // picks up this one.
    if (connection->writes.size() == 1) WriteNext();
  });
}

void CNetClient::WriteNext() {
  Impl::Connection* connection = m_impl->connection.get();
  // The buffer refers to the front element, which stays in the deque until its write completes;
  // push_back on a deque leaves references to existing elements valid.
  asio::async_write(connection->socket, asio::buffer(connection->writes.front()),
                    [this, connection](const std::error_code& ec, std::size_t /*size*/) {
                      if (connection->ended) return;
                      if (ec) {
                        FailLost(ec);
                        return;
                      }
                      connection->writes.pop_front();
                      if (!connection->writes.empty()) WriteNext();
                    });
}

void CNetClient::FailLost(const std::error_code& ec) {
  Fail(IsClose(ec) ? ClosedReason() : "The connection to " + PeerAt(false) + " broke: " + ec.message());
}

// Runs its body only once per connection. Bumping the round silences any deadline, and closing the
// socket makes pending operations complete with errors that the ended flag then ignores.
void CNetClient::Fail(const std::string& reason) {
  Impl::Connection* connection = m_impl->connection.get();
  if (connection == nullptr || connection->ended) return;
  connection->ended = true;
  ++connection->deadlineRound;
  std::error_code ignored;
  connection->deadline.cancel();
  connection->resolver.cancel();
  connection->socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  connection->socket.close(ignored);
  connection->writes.clear();
  OnFailed(reason);
}

void CNetClient::SetDeadline(std::chrono::milliseconds timeout, std::string reason) {
  Impl::Connection* connection = m_impl->connection.get();
  if (connection == nullptr || connection->ended) return;
  // The round taken here lets a replaced or cleared deadline stay quiet, even when its handler was
  // already queued before the cancel.
  const unsigned round = ++connection->deadlineRound;
  connection->deadline.expires_after(timeout);
  connection->deadline.async_wait([this, connection, round, reason = std::move(reason)](const std::error_code& ec) {
    if (ec || connection->ended || round != connection->deadlineRound) return;
    Fail(reason);
  });
}

void CNetClient::ClearDeadline() {
  Impl::Connection* connection = m_impl->connection.get();
  if (connection == nullptr) return;
  ++connection->deadlineRound;
  connection->deadline.cancel();
}

// Returns lines without their '\n'; a '\r' before it stays in the line. Example: with "ab\ncd"
// pending, the first call yields "ab" and moves the start to 3; the next call finds no newline,
// erases "ab\n" and keeps "cd".
bool CLineBuffer::Next(std::string& line) {
  const std::size_t end = m_pending.find('\n', m_start);
  if (end == std::string::npos) {
    // Keep the buffer from growing by what was already read.
    m_pending.erase(0, m_start);
    m_start = 0;
    return false;
  }
  line.assign(m_pending, m_start, end - m_start);
  m_start = end + 1;
  return true;
}

std::string CLineBuffer::TakeRest() {
  // Hands back the text after the last complete line, which may be empty, and empties the buffer.
  std::string rest = m_pending.substr(m_start);
  m_pending.clear();
  m_start = 0;
  return rest;
}

}  // namespace farlo
