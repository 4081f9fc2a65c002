/*
 * A tuner-server client built on CNetClient's connection and worker thread. Open resets the login
 * state and starts connecting, and OnConnected arms a deadline for the login. Until the login
 * ends, OnBytes cuts the incoming bytes into lines for CLogin and writes back whatever it answers.
 * Afterwards bytes pass straight to the received event. The authorised flag, set on the worker
 * thread and read by Send, decides which path bytes take.
 */
#include "sources/XdrTcpClient.h"

#include <utility>

#include "common/Sha1.h"

namespace farlo {

CXdrTcpClient::CXdrTcpClient(Events events) : CNetClient("the tuner server"), m_events(std::move(events)) {}

CXdrTcpClient::~CXdrTcpClient() { Stop(); }

void CXdrTcpClient::Open(const xdr::ServerAddress& address, std::chrono::milliseconds timeout) {
  Stop();
  m_authorised.store(false, std::memory_order_release);
  m_timeout = timeout;
  // A fresh line buffer and login for each Open, so nothing from an earlier connection carries
  // over.
  m_lines = CLineBuffer();
  m_login = std::make_unique<xdr::CLogin>(address.password, &Sha1Hex);
  m_where = xdr::ServerAddressText(address);
  Start(address.host, static_cast<std::uint16_t>(address.port), m_where, timeout);
}

bool CXdrTcpClient::Send(std::string bytes) {
  if (!IsAuthorised()) return false;
  Write(std::move(bytes));
  return true;
}

// The same timeout that bounded the connection now bounds the login.
void CXdrTcpClient::OnConnected() { SetDeadline(m_timeout, PeerAt(true) + " did not answer the login"); }

void CXdrTcpClient::OnBytes(std::string_view bytes) {
  if (IsAuthorised()) {
    if (m_events.received) m_events.received(bytes);
    return;
  }
  m_lines.Append(bytes);
  std::string line;
  while (m_lines.Next(line)) {
    const std::string answer = m_login->OnLine(line);
    // The answer to the salt line (hash and start command) is written as soon as CLogin returns
    // it.
    if (!answer.empty()) Write(answer);
    if (m_login->GetState() == xdr::CLogin::State::kRefused) {
      Fail(PeerAt(true) + " refused the password");
      return;
    }
    if (m_login->GetState() == xdr::CLogin::State::kAuthorised) {
      ClearDeadline();
      // The flag is set before the authorised event, so a Send made inside that event goes
      // through.
      m_authorised.store(true, std::memory_order_release);
      if (m_events.authorised) m_events.authorised();
      // Bytes after the verdict line that came in the same piece are passed on, so no report is
      // lost.
      const std::string rest = m_lines.TakeRest();
      if (!rest.empty() && m_events.received) m_events.received(rest);
      return;
    }
  }
  // The login reads whole lines; a server that sends a flood without a line
  // end is no tuner server.
  if (m_lines.Pending() > xdr::kMaxLineLength * 4)
    Fail("The server at " + m_where + " does not speak the tuner protocol");
}

void CXdrTcpClient::OnFailed(const std::string& reason) {
  // Clearing the flag makes Send refuse once the connection has failed.
  m_authorised.store(false, std::memory_order_release);
  if (m_events.failed) m_events.failed(reason);
}

std::string CXdrTcpClient::ClosedReason() const {
  // " during the login" is added when the connection closed before the server's verdict.
  return CNetClient::ClosedReason() + (IsAuthorised() ? "" : " during the login");
}

}  // namespace farlo
