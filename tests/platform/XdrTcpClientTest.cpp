#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QTcpServer>
#include <QTcpSocket>

#include "platform/XdrTcpClient.h"

namespace farlo {
namespace {

// A tuner server of our own on the loopback address: it sends its salt,
// checks the answer against its password and then plays a script.
class TestServer : public QObject {
 public:
  explicit TestServer(QByteArray password, QByteArray script = {}, bool silent = false)
      : m_password(std::move(password)), m_script(std::move(script)), m_silent(silent) {
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
      m_peer = m_server.nextPendingConnection();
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
    received += m_peer->readAll();
    const qsizetype end = received.indexOf('\n');
    if (end < 0 || m_answered) return;
    m_answered = true;
    const std::string expected = CXdrTcpClient::Sha1Hex("5f3a0c9e" + m_password.toStdString());
    if (received.left(end).toStdString() == expected) {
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
  bool m_silent;
  bool m_answered = false;
};

TEST(XdrTcpClient, LogsInAndPassesOnTheStream) {
  EXPECT_EQ(CXdrTcpClient::Sha1Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
  TestServer server("secret", "T94000\nP6201\n");
  CXdrTcpClient client;
  QSignalSpy authorised(&client, &CXdrTcpClient::Authorised);
  QSignalSpy failed(&client, &CXdrTcpClient::Failed);
  QByteArray stream;
  QObject::connect(&client, &CXdrTcpClient::BytesReceived, [&stream](const QByteArray& b) { stream += b; });
  client.Open(server.Address("secret"));
  ASSERT_TRUE(authorised.wait(5000));
  EXPECT_TRUE(client.IsAuthorised());
  ASSERT_TRUE(QTest::qWaitFor([&stream] { return stream.endsWith("P6201\n"); }, 5000));
  EXPECT_EQ(stream, "T94000\nP6201\n");
  EXPECT_TRUE(server.received.endsWith("\nx\n")) << "the start command follows the hash";
  EXPECT_EQ(failed.count(), 0);
}

TEST(XdrTcpClient, EveryFailureEndsInOneClearReason) {
  struct Case {
    const char* name;
    const char* password;
    bool silent;
    bool closedPort;
    const char* reasonPart;
  };
  const Case cases[] = {
      {"wrong password", "guess", false, false, "refused the password"},
      {"silent server", "secret", true, false, "did not answer"},
      {"nobody listening", "secret", false, true, "Cannot connect"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto server = std::make_unique<TestServer>("secret", QByteArray(), c.silent);
    xdr::ServerAddress address = server->Address(c.password);
    if (c.closedPort) server.reset();
    CXdrTcpClient client;
    QSignalSpy failed(&client, &CXdrTcpClient::Failed);
    client.Open(address, 300);
    ASSERT_TRUE(failed.wait(5000));
    EXPECT_TRUE(failed.at(0).at(0).toString().contains(QString::fromLatin1(c.reasonPart)))
        << failed.at(0).at(0).toString().toStdString();
    EXPECT_FALSE(failed.wait(400)) << "only one reason";
    EXPECT_FALSE(client.IsAuthorised());
  }
}

TEST(XdrTcpClient, AServerGoneMidStreamIsReported) {
  auto server = std::make_unique<TestServer>("", "T94000\n");
  CXdrTcpClient client;
  QSignalSpy authorised(&client, &CXdrTcpClient::Authorised);
  QSignalSpy failed(&client, &CXdrTcpClient::Failed);
  client.Open(server->Address(""));
  ASSERT_TRUE(authorised.wait(5000));
  server.reset();
  ASSERT_TRUE(failed.wait(5000));
  EXPECT_TRUE(failed.at(0).at(0).toString().contains(QStringLiteral("closed the connection")));
}

}  // namespace
}  // namespace farlo
