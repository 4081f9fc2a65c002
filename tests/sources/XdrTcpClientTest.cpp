/*
 * Drives CXdrTcpClient against a local TestServer. A Recorder collects the client's authorised,
 * received and failed callbacks under one mutex and wakes the test thread through a condition
 * variable. The tests check the login and the stream that follows it, that Send is refused before
 * a login and after a failure, that each failure gives exactly one reason naming the server's
 * address, that a server closing mid-stream is reported, and that Stop cuts a long login wait
 * short so the same client can open again.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sources/XdrTcpClient.h"
#include "support/Eventually.h"
#include "support/XdrTestServer.h"

namespace farlo {
namespace {

using test::TestServer;
using namespace std::chrono_literals;

// What a client reported on its thread, for the test's thread to wait on.
class Recorder {
 public:
  struct Seen {
    int authorised = 0;
    std::string stream;
    std::vector<std::string> failures;
  };

  // Every callback goes through Change, so callbacks fired on the client's thread update Seen
  // under the same lock the test reads with. They capture this, so each Recorder is declared
  // before its client and outlives it.
  CXdrTcpClient::Events Events() {
    CXdrTcpClient::Events events;
    events.authorised = [this] { Change([](Seen& s) { ++s.authorised; }); };
    events.received = [this](std::string_view bytes) { Change([bytes](Seen& s) { s.stream += bytes; }); };
    // Capturing reason by reference is sound because Change applies the change before the callback
    // returns.
    events.failed = [this](const std::string& reason) { Change([&reason](Seen& s) { s.failures.push_back(reason); }); };
    return events;
  }
  // Waits for `condition` on a notification, for at most a generous limit.
  bool WaitFor(const std::function<bool(const Seen&)>& condition) {
    std::unique_lock<std::mutex> guard(m_lock);
    // The predicate is checked before any wait, so a change made before this call is seen at once.
    // Returns false after thirty seconds without the condition.
    return m_changed.wait_for(guard, 30s, [&] { return condition(m_seen); });
  }
  // Returns a copy, so callers read its fields without holding the lock.
  Seen Now() {
    const std::lock_guard<std::mutex> guard(m_lock);
    return m_seen;
  }

 private:
  void Change(const std::function<void(Seen&)>& change) {
    const std::lock_guard<std::mutex> guard(m_lock);
    change(m_seen);
    m_changed.notify_all();
  }
  std::mutex m_lock;
  std::condition_variable m_changed;
  Seen m_seen;
};

TEST(XdrTcpClient, LogsInAndPassesOnTheStream) {
  TestServer server("secret", "T94000\nP6201\n");
  Recorder seen;
  CXdrTcpClient client(seen.Events());
  // Send refuses until Open has logged in.
  EXPECT_FALSE(client.Send("T101100\n")) << "no command before the login";
  client.Open(server.Address("secret"));
  ASSERT_TRUE(seen.WaitFor([](const Recorder::Seen& s) { return s.stream.ends_with("P6201\n"); }));
  EXPECT_TRUE(client.IsAuthorised());
  EXPECT_EQ(seen.Now().authorised, 1);
  EXPECT_EQ(seen.Now().stream, "T94000\nP6201\n");
  // The server saw the start command "x" on its own line after the login line.
  EXPECT_TRUE(server.Received().ends_with("\nx\n")) << "the start command follows the hash";

  // Commands go out after the login; stopping is quiet.
  EXPECT_TRUE(client.Send("T101100\n"));
  ASSERT_TRUE(test::Eventually([&server] { return server.Received().ends_with("x\nT101100\n"); }));
  client.Stop();
  EXPECT_TRUE(seen.Now().failures.empty());
}

TEST(XdrTcpClient, EveryFailureEndsInOneClearReason) {
  struct Case {
    const char* name;
    const char* password;
    bool silent;
    bool closedPort;
    const char* reason;
  };
  // PORT is replaced by the real port before comparing. The third reason ends in ": " because the
  // system's error text follows it, so only the prefix is compared.
  const Case cases[] = {
      {"wrong password", "guess", false, false, "The tuner server at 127.0.0.1:PORT refused the password"},
      {"silent server", "secret", true, false, "The tuner server at 127.0.0.1:PORT did not answer the login"},
      {"nobody listening", "secret", false, true, "Cannot connect to the tuner server at 127.0.0.1:PORT: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto server = std::make_unique<TestServer>("secret", std::string(), c.silent);
    const xdr::ServerAddress address = server->Address(c.password);
    // The address is taken while the server listens, then the server is destroyed, leaving that
    // port with no listener.
    if (c.closedPort) server.reset();
    Recorder seen;
    CXdrTcpClient client(seen.Events());
    // A 300 ms limit lets the silent server's case fail quickly.
    client.Open(address, 300ms);
    ASSERT_TRUE(seen.WaitFor([](const Recorder::Seen& s) { return !s.failures.empty(); }));
    client.Stop();
    const Recorder::Seen after = seen.Now();
    // Stop after a failure must not add a second reason.
    ASSERT_EQ(after.failures.size(), 1U) << "only one reason";
    std::string expected = c.reason;
    expected.replace(expected.find("PORT"), 4, std::to_string(address.port));
    EXPECT_TRUE(after.failures[0].starts_with(expected)) << after.failures[0];
    EXPECT_EQ(after.authorised, 0);
    EXPECT_FALSE(client.IsAuthorised());
    EXPECT_FALSE(client.Send("T94000\n"));
  }
}

TEST(XdrTcpClient, AServerGoneMidStreamIsReported) {
  auto server = std::make_unique<TestServer>("", "T94000\n");
  Recorder seen;
  CXdrTcpClient client(seen.Events());
  client.Open(server->Address(""));
  ASSERT_TRUE(seen.WaitFor([](const Recorder::Seen& s) { return s.authorised == 1; }));
  server.reset();
  ASSERT_TRUE(seen.WaitFor([](const Recorder::Seen& s) { return !s.failures.empty(); }));
  EXPECT_NE(seen.Now().failures[0].find("closed the connection"), std::string::npos) << seen.Now().failures[0];
  // Once the client is authorised, a closed connection is reported as such and not as a login
  // failure.
  EXPECT_EQ(seen.Now().failures[0].find("during the login"), std::string::npos) << seen.Now().failures[0];
}

// A listener who gives up on a silent server (or closes the window) is not
// kept waiting for the timeout, hears nothing afterwards, and can connect
// again with the same client.
TEST(XdrTcpClient, StopsPromptlyAndConnectsAgain) {
  TestServer silent("secret", std::string(), true);
  Recorder seen;
  CXdrTcpClient client(seen.Events());
  // The 60 s login limit would outlast the test. Stop has to cut the wait short, well under the 10
  // s bound below, and report no failure.
  client.Open(silent.Address("secret"), 60s);
  const auto before = std::chrono::steady_clock::now();
  client.Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - before, 10s);
  EXPECT_TRUE(seen.Now().failures.empty());

  TestServer server("secret", "T94000\n");
  // The same client and Recorder are reused, so a fresh login and stream after Stop must work.
  client.Open(server.Address("secret"));
  ASSERT_TRUE(seen.WaitFor([](const Recorder::Seen& s) { return s.stream == "T94000\n"; }));
  EXPECT_TRUE(seen.Now().failures.empty());
}

}  // namespace
}  // namespace farlo
