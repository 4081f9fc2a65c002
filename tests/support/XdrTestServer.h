#pragma once
// A tuner server of our own on the loopback address, for the tests of the
// XDR transports and of "farlo-cli listen": it sends its salt, checks the
// answer against its password and then plays a script of report lines.

#include <QByteArray>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <string>

#include "platform/XdrTcpClient.h"
#include "sources/XdrProtocol.h"

namespace farlo::test {

// A tuner server of our own on the loopback address: it sends its salt,
// checks the answer against its password and then plays a script.
class TestServer : public QObject {
 public:
  explicit TestServer(QByteArray password, QByteArray script = {}, bool silent = false)
      : m_password(std::move(password)), m_script(std::move(script)), m_silent(silent) {
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
      m_peer = m_server.nextPendingConnection();
      // Each connection logs in anew (a listener may reconnect).
      m_answered = false;
      m_login.clear();
      if (m_silent) return;
      m_peer->write("5f3a0c9e\n");
      connect(m_peer, &QTcpSocket::readyRead, this, [this] { OnRead(); });
    });
  }
  xdr::ServerAddress Address(const std::string& password) const {
    return {password, "127.0.0.1", m_server.serverPort()};
  }
  QByteArray received;

 private:
  void OnRead() {
    const QByteArray bytes = m_peer->readAll();
    received += bytes;
    if (m_answered) return;
    m_login += bytes;
    const qsizetype end = m_login.indexOf('\n');
    if (end < 0) return;
    m_answered = true;
    const std::string expected = CXdrTcpClient::Sha1Hex("5f3a0c9e" + m_password.toStdString());
    if (m_login.left(end).toStdString() == expected) {
      m_peer->write("OK\n" + m_script);
    } else {
      m_peer->write("a0\n");
      m_peer->disconnectFromHost();
    }
  }

  QTcpServer m_server;
  QTcpSocket* m_peer = nullptr;
  QByteArray m_password;
  QByteArray m_script;
  QByteArray m_login;  // what this connection sent before the verdict
  bool m_silent;
  bool m_answered = false;
};

}  // namespace farlo::test
