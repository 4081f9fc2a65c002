#pragma once
// A connection to a tuner server speaking the XDR line protocol over TCP:
// connects, answers the server's salt with the SHA-1 of salt and password,
// waits for the verdict and then passes on every byte the server sends. The
// protocol itself (lines, login) is the core's; this is only the transport.
//
// It is a QObject without a thread of its own: create it in the thread that
// should run it (the reader thread of CXdrSource, or the main thread of
// farlo-cli). It never blocks; every failure ends in Failed() with a reason
// a listener can act on, and a server that stays silent runs into a timeout.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

#include "sources/XdrProtocol.h"

class QTcpSocket;

namespace farlo {

class CXdrTcpClient : public QObject {
  Q_OBJECT

 public:
  explicit CXdrTcpClient(QObject* parent = nullptr);
  ~CXdrTcpClient() override;

  // Starts connecting; `timeoutMs` bounds the connection and each step of
  // the login.
  void Open(const xdr::ServerAddress& address, int timeoutMs = 10000);
  // Sends a command (after Authorised()); ignored before.
  void Send(const QByteArray& bytes);
  void Close();
  bool IsAuthorised() const { return m_authorised; }

  // The lower-case hex SHA-1 of `bytes`.
  static std::string Sha1Hex(std::string_view bytes);

 signals:
  void Authorised();
  // Bytes of the server after the login, in order.
  void BytesReceived(const QByteArray& bytes);
  // The connection could not be made, the login failed or the connection
  // ended; nothing more follows.
  void Failed(const QString& reason);

 private:
  void OnReadyRead();
  void Fail(const QString& reason);
  QString Where() const;

  QTcpSocket* m_socket;
  QTimer m_timer;
  xdr::ServerAddress m_address;
  std::unique_ptr<xdr::CLogin> m_login;
  QByteArray m_pending;  // login lines not yet complete
  bool m_authorised = false;
  bool m_failed = false;
};

}  // namespace farlo
