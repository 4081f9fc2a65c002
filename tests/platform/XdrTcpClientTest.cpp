/*
 * Checks the XDR TCP client against a local test server. It checks the hash helper, login and the
 * start command. It checks that bytes received after login are passed on unchanged, and that each
 * failure emits Failed once with a readable reason. The client reports progress only through its
 * Authorised, Failed and BytesReceived signals. The tests therefore wait on QSignalSpy, which runs
 * the event loop until the signal comes or the wait times out.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QTcpServer>
#include <QTcpSocket>

#include "platform/XdrTcpClient.h"
#include "support/XdrTestServer.h"

namespace farlo {
namespace {

using test::TestServer;

TEST(XdrTcpClient, LogsInAndPassesOnTheStream) {
  // A fixed input with a known digest checks the lowercase hex SHA-1 helper.
  EXPECT_EQ(CXdrTcpClient::Sha1Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
  TestServer server("secret", "T94000\nP6201\n");
  CXdrTcpClient client;
  QSignalSpy authorised(&client, &CXdrTcpClient::Authorised);
  QSignalSpy failed(&client, &CXdrTcpClient::Failed);
  QByteArray stream;
  // Chunks may arrive split, so they are joined before comparing.
  QObject::connect(&client, &CXdrTcpClient::BytesReceived, [&stream](const QByteArray& b) { stream += b; });
  client.Open(server.Address("secret"));
  ASSERT_TRUE(authorised.wait(5000));
  EXPECT_TRUE(client.IsAuthorised());
  ASSERT_TRUE(QTest::qWaitFor([&stream] { return stream.endsWith("P6201\n"); }, 5000));
  EXPECT_EQ(stream, "T94000\nP6201\n");
  // The client sends its start command after the password hash.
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
    // The third argument makes the server accept connections but never answer.
    auto server = std::make_unique<TestServer>("secret", QByteArray(), c.silent);
    xdr::ServerAddress address = server->Address(c.password);
    // The address is taken first and the server is then destroyed, so the port has no listener.
    if (c.closedPort) server.reset();
    CXdrTcpClient client;
    QSignalSpy failed(&client, &CXdrTcpClient::Failed);
    client.Open(address, 300);
    ASSERT_TRUE(failed.wait(5000));
    EXPECT_TRUE(failed.at(0).at(0).toString().contains(QString::fromLatin1(c.reasonPart)))
        << failed.at(0).at(0).toString().toStdString();
    // A further wait of 400 ms must see no second Failed.
    EXPECT_FALSE(failed.wait(400)) << "only one reason";
    EXPECT_FALSE(client.IsAuthorised());
  }
}

TEST(XdrTcpClient, AServerGoneMidStreamIsReported) {
  // An empty password on both sides still authorises.
  auto server = std::make_unique<TestServer>("", "T94000\n");
  CXdrTcpClient client;
  QSignalSpy authorised(&client, &CXdrTcpClient::Authorised);
  QSignalSpy failed(&client, &CXdrTcpClient::Failed);
  client.Open(server->Address(""));
  ASSERT_TRUE(authorised.wait(5000));
  // Destroying the server after login must be reported as a closed connection.
  server.reset();
  ASSERT_TRUE(failed.wait(5000));
  EXPECT_TRUE(failed.at(0).at(0).toString().contains(QStringLiteral("closed the connection")));
}

}  // namespace
}  // namespace farlo
