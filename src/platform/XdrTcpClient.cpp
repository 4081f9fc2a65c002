/*
 * Wraps a QTcpSocket, one single-shot timer and a login object into one connection. Open resets
 * the state, arms the timer and connects; OnReadyRead cuts the incoming bytes into lines for the
 * login object and writes back its answers until it reports authorised or refused, and after that
 * passes bytes straight on through BytesReceived. Every failure path ends in Fail, which m_failed
 * guards so one Open yields at most one Failed. Close and the destructor set that flag first, so
 * any socket signal their abort raises ends early in Fail or OnReadyRead.
 */
#include "platform/XdrTcpClient.h"

#include <QCryptographicHash>
#include <QTcpSocket>

namespace farlo {

CXdrTcpClient::CXdrTcpClient(QObject* parent) : QObject(parent), m_socket(new QTcpSocket(this)), m_timer(this) {
  m_timer.setSingleShot(true);
  connect(&m_timer, &QTimer::timeout, this, [this] {
    // One timer serves both phases: the socket state at expiry tells a connect that never finished
    // from a login that stalled.
    if (m_socket->state() != QAbstractSocket::ConnectedState) {
      Fail(QStringLiteral("Cannot connect to the tuner server at %1: no answer").arg(Where()));
    } else {
      Fail(QStringLiteral("The tuner server at %1 did not answer the login").arg(Where()));
    }
  });
  // Restarting on connect gives the login its own full interval rather than whatever time the
  // connect left over.
  connect(m_socket, &QTcpSocket::connected, this, [this] { m_timer.start(); });
  connect(m_socket, &QTcpSocket::readyRead, this, &CXdrTcpClient::OnReadyRead);
  connect(m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
    if (error == QAbstractSocket::RemoteHostClosedError && m_authorised) {
      Fail(QStringLiteral("The tuner server at %1 closed the connection").arg(Where()));
    } else if (error == QAbstractSocket::RemoteHostClosedError) {
      // The verdict may have come with the close: read it first.
      OnReadyRead();
      // The final bytes may have completed the login; the close is then reported as one after the
      // login.
      if (m_authorised) {
        Fail(QStringLiteral("The tuner server at %1 closed the connection").arg(Where()));
        return;
      }
      // If those bytes carried a refusal, Fail has already run and this call returns at once.
      Fail(QStringLiteral("The tuner server at %1 closed the connection during the login").arg(Where()));
    } else {
      Fail(QStringLiteral("Cannot connect to the tuner server at %1: %2").arg(Where(), m_socket->errorString()));
    }
  });
}

CXdrTcpClient::~CXdrTcpClient() {
  m_failed = true;  // no signal from a client that is going
  m_socket->abort();
}

std::string CXdrTcpClient::Sha1Hex(std::string_view bytes) {
  const QByteArray hash = QCryptographicHash::hash(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                                   QCryptographicHash::Sha1);
  // toHex gives two lower-case digits per byte, 40 characters for a SHA-1.
  return hash.toHex().toStdString();
}

QString CXdrTcpClient::Where() const { return QString::fromStdString(xdr::ServerAddressText(m_address)); }

void CXdrTcpClient::Open(const xdr::ServerAddress& address, int timeoutMs) {
  m_address = address;
  m_authorised = false;
  // Clearing m_failed makes Fail and OnReadyRead work again after an earlier Close or failure.
  m_failed = false;
  m_pending.clear();
  // A new login object per Open, so a reconnect starts the exchange from its first step.
  m_login = std::make_unique<xdr::CLogin>(address.password, &CXdrTcpClient::Sha1Hex);
  m_timer.setInterval(timeoutMs);
  m_timer.start();
  m_socket->connectToHost(QString::fromStdString(address.host), static_cast<quint16>(address.port));
}

void CXdrTcpClient::Send(const QByteArray& bytes) {
  // Commands sent before the login or after a failure are dropped, not queued.
  if (m_authorised && !m_failed) m_socket->write(bytes);
}

void CXdrTcpClient::Close() {
  m_failed = true;
  m_timer.stop();
  m_socket->abort();
}

void CXdrTcpClient::Fail(const QString& reason) {
  if (m_failed) return;
  m_failed = true;
  m_timer.stop();
  m_socket->abort();
  emit Failed(reason);
}

void CXdrTcpClient::OnReadyRead() {
  QByteArray bytes = m_socket->readAll();
  if (m_failed) return;
  if (m_authorised) {
    emit BytesReceived(bytes);
    return;
  }
  m_pending += bytes;
  // The login reads whole lines; a server that sends a flood without a line
  // end is no tuner server.
  while (!m_authorised) {
    const qsizetype end = m_pending.indexOf('\n');
    if (end < 0) {
      // Only a missing line end counts: more than four times the longest line with no '\n' ends
      // the connection.
      if (m_pending.size() > static_cast<qsizetype>(xdr::kMaxLineLength) * 4)
        Fail(QStringLiteral("The server at %1 does not speak the tuner protocol").arg(Where()));
      return;
    }
    const QByteArray line = m_pending.left(end);
    // Removes the line and its '\n'; a '\r' before it stays in the text given to the login.
    m_pending.remove(0, end + 1);
    const std::string answer =
        m_login->OnLine(std::string_view(line.constData(), static_cast<std::size_t>(line.size())));
    if (!answer.empty()) m_socket->write(answer.data(), static_cast<qint64>(answer.size()));
    if (m_login->GetState() == xdr::CLogin::State::kRefused) {
      Fail(QStringLiteral("The tuner server at %1 refused the password").arg(Where()));
      return;
    }
    if (m_login->GetState() == xdr::CLogin::State::kAuthorised) {
      m_authorised = true;
      m_timer.stop();
      emit Authorised();
      // Bytes after the verdict line in the same read are the first data; they are forwarded once,
      // then cleared.
      if (!m_pending.isEmpty()) emit BytesReceived(m_pending);
      m_pending.clear();
    }
  }
}

}  // namespace farlo
