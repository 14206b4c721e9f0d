// The feed updater against a loopback HTTP server and a file:// feed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QSettings>
#include <QSignalSpy>
#include <QSslKey>
#include <QSslServer>
#include <QTest>
#include <atomic>
#include <future>
#include <thread>

#include "app_test_support.hpp"
#include "loopback_http_server.hpp"
#include "mount_namespace.hpp"
#include "peak_memory.hpp"
#include "shell/FeedUpdater.h"
#include "stopped_fuse_mount.hpp"
#include "temp_tree.hpp"

namespace {

using apptest::LoopbackHttpServer;
using Outcome = UpdateCheckResult::Outcome;

const QDateTime now = QDateTime::fromString(QStringLiteral("2026-03-01T12:00:00Z"), Qt::ISODate);
const QDateTime earlier = now.addYears(-6);

QByteArray feed(const char* version, const char* url = "https://quelmaris.org/download/") {
  return QStringLiteral(R"({"version": "%1", "build": "5", "url": "%2", "notes": "<b>Faster</b>"})")
      .arg(QLatin1String(version), QLatin1String(url))
      .toUtf8();
}

QByteArray ok(const QByteArray& body) { return LoopbackHttpServer::reply("200 OK", body); }

class FeedUpdaterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A proxy of the machine's would take the loopback requests away.
    qputenv("no_proxy", "*");
    setLastCheck(earlier);
  }

  static void setLastCheck(const std::optional<QDateTime>& date) {
    apptest::application();
    apptest::useTemporarySettings();
    if (date) QSettings().setValue(QStringLiteral("lastUpdateCheckDate"), date->toString(Qt::ISODateWithMs));
  }

  static FeedUpdater::Settings settingsFor(const QUrl& feed) {
    return {.feed = feed,
            .starting = true,
            .runningVersion = QVersionNumber(1, 9, 0),
            .runningBuild = QStringLiteral("5"),
            .transferTimeout = std::chrono::milliseconds(500),
            .checkDeadline = std::chrono::seconds(2),
            .firstAutomaticCheck = std::chrono::milliseconds(0),
            .now = [] { return now; }};
  }

  // The result of one check the user asks for.
  static UpdateCheckResult checked(FeedUpdater& updater) {
    QSignalSpy results(&updater, &FeedUpdater::resultToShow);
    updater.checkForUpdates();
    if (!results.wait(30'000)) return {};
    return results.first().first().value<UpdateCheckResult>();
  }
};

TEST_F(FeedUpdaterTest, each_feed_and_each_failure_gives_its_result_and_only_a_read_feed_moves_last_checked) {
  const quelmaris::testing::TempTree tree;
  const QUrl file = QUrl::fromLocalFile(QString::fromStdString(tree.write("updates.json", feed("2.1").toStdString())));

  const QUrl large = QUrl::fromLocalFile(QString::fromStdString(
      tree.write("large.json", (feed("2.1") + QByteArray(UpdateFeed::maximumSize, ' ')).toStdString())));
  const QByteArray toFile = LoopbackHttpServer::reply("302 Found", "", "Location: file:///etc/hostname\r\n");
  const QByteArray deflated =
      LoopbackHttpServer::reply("200 OK", qCompress(feed("2.1")).mid(4), "Content-Encoding: deflate\r\n");
  const std::tuple<const char*, QByteArray, Outcome, QUrl, bool> cases[] = {
      {"ten after nine", ok(feed("1.10.0")), Outcome::available, {}, false},
      {"same", ok(feed("1.9.0")), Outcome::upToDate, {}, false},
      {"older", ok(feed("1.8.12")), Outcome::upToDate, {}, false},
      {"file feed", {}, Outcome::available, file, false},
      {"not found", LoopbackHttpServer::reply("404 Not Found", feed("2.0.0")), Outcome::failed, {}, false},
      {"refused", {}, Outcome::failed, QUrl(QStringLiteral("http://127.0.0.1:1/updates.json")), false},
      {"malformed", ok("{\"version\": \"2.0"), Outcome::failed, {}, false},
      {"version not text", ok(R"({"version": 2, "url": "https://q.org/"})"), Outcome::failed, {}, false},
      {"insecure download", ok(feed("2.0.0", "http://quelmaris.org/")), Outcome::failed, {}, false},
      {"oversized", ok(feed("2.0.0") + QByteArray(UpdateFeed::maximumSize, ' ')), Outcome::failed, {}, false},
      {"oversized file", {}, Outcome::failed, large, false},
      {"never unpacked", deflated, Outcome::failed, {}, false},
      {"redirect to a file", toFile, Outcome::failed, {}, false},
      {"never answers", {}, Outcome::failed, {}, false},
      {"trickles past the deadline", ok(feed("2.0.0") + QByteArray(1000, ' ')), Outcome::failed, {}, true},
  };
  for (const auto& [name, response, outcome, url, trickled] : cases) {
    SCOPED_TRACE(name);
    SetUp();
    LoopbackHttpServer server;
    server.response = response;
    if (trickled) server.trickle = std::chrono::milliseconds(100);
    FeedUpdater updater(settingsFor(url.isEmpty() ? server.url() : url));
    QSignalSpy results(&updater, &FeedUpdater::resultToShow);
    updater.checkForUpdates();
    EXPECT_FALSE(updater.canCheckForUpdates()) << "no second check while one runs";
    updater.checkForUpdates();
    ASSERT_TRUE(results.wait(30'000));
    EXPECT_EQ(server.requests, url.isEmpty() ? 1 : 0);
    const auto result = results.first().first().value<UpdateCheckResult>();
    EXPECT_EQ(result.outcome, outcome) << result.error.toStdString();
    EXPECT_EQ(updater.lastUpdateCheckDate(), outcome == Outcome::failed ? earlier : now);
    EXPECT_TRUE(updater.canCheckForUpdates()) << "a finished check lets the next one start";
  }
}

TEST_F(FeedUpdaterTest, a_server_whose_certificate_is_not_trusted_is_refused) {
  // Self-signed for 127.0.0.1.
  const QByteArray certificate = R"(-----BEGIN CERTIFICATE-----
MIIBkTCCATagAwIBAgIUUSBXAianVTAUvtHthEsA+UsjBHUwCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIwNzE2MjY1NFoYDzIxMjYxMTEz
MTYyNjU0WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAATuEjxxWA5Wims2FOMhGs2YW+3abTT52LoUWvPJwDKdbBOhR/m3hb1L
YkVbzY1Vt719uWJQa5IxHrrReO4Vh1lfo2QwYjAdBgNVHQ4EFgQU+Ayqr6rpn0IW
3dKWxUt1cbAsPcIwHwYDVR0jBBgwFoAU+Ayqr6rpn0IW3dKWxUt1cbAsPcIwDwYD
VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAABMAoGCCqGSM49BAMCA0kAMEYC
IQCSlhpAzOMN7LsURKFvQQddcBpW1SrORhuyImMwuIZpgwIhAIhh9ZGxW4+g04hg
+91T44wD0Hj1hJGqQ7opqMHi+PuJ
-----END CERTIFICATE-----)";
  const QByteArray key = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgU+1/+3ladVP7ilqc
T0OklUyVs9TOwmJM3fDgOgjg+1+hRANCAATuEjxxWA5Wims2FOMhGs2YW+3abTT5
2LoUWvPJwDKdbBOhR/m3hb1LYkVbzY1Vt719uWJQa5IxHrrReO4Vh1lf
-----END PRIVATE KEY-----)";
  QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
  configuration.setLocalCertificate(QSslCertificate(certificate));
  configuration.setPrivateKey(QSslKey(key, QSsl::Ec));
  QSslServer server;
  server.setSslConfiguration(configuration);
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
  int sessions = 0;
  QObject::connect(&server, &QSslServer::pendingConnectionAvailable, &server, [&] { ++sessions; });
  FeedUpdater updater(settingsFor(QUrl(QStringLiteral("https://127.0.0.1:%1/updates.json").arg(server.serverPort()))));
  const UpdateCheckResult result = checked(updater);
  EXPECT_EQ(result.outcome, Outcome::failed);
  EXPECT_EQ(result.error.toStdString(), "The update server’s identity could not be verified.");
  EXPECT_EQ(sessions, 0) << "no request went through";
}

TEST_F(FeedUpdaterTest, a_redirect_is_followed_to_another_http_server_but_a_loop_fails) {
  LoopbackHttpServer feedServer, redirecting;
  feedServer.response = ok(feed("2.0"));
  const auto to = [](const QUrl& url) {
    return LoopbackHttpServer::reply("302 Found", "", "Location: " + url.toEncoded() + "\r\n");
  };
  redirecting.response = to(feedServer.url());
  FeedUpdater followed(settingsFor(redirecting.url()));
  EXPECT_EQ(checked(followed).outcome, Outcome::available);
  EXPECT_EQ(feedServer.requests, 1);

  redirecting.response = to(redirecting.url());
  redirecting.requests = 0;
  FeedUpdater looped(settingsFor(redirecting.url()));
  const UpdateCheckResult result = checked(looped);
  EXPECT_EQ(result.outcome, Outcome::failed);
  EXPECT_EQ(result.error.toStdString(), "The update server sent the check to an address it may not use.");
  EXPECT_EQ(redirecting.requests, 11) << "the first request and ten redirects";
}

TEST_F(FeedUpdaterTest, an_updater_ended_mid_check_lets_go_of_the_server_at_once) {
  // A server that takes the request and never answers, under limits no test waits for.
  LoopbackHttpServer server;
  FeedUpdater::Settings settings = settingsFor(server.url());
  settings.transferTimeout = settings.checkDeadline = std::chrono::hours(1);
  auto updater = std::make_unique<FeedUpdater>(settings);
  updater->checkForUpdates();
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests == 1; }, 30'000));
  updater.reset();
  EXPECT_TRUE(QTest::qWaitFor([&] { return server.closedConnections == 1; }, 30'000));
}

TEST_F(FeedUpdaterTest, an_automatic_check_is_due_once_a_day_when_turned_on_and_shows_only_an_update) {
  const std::tuple<const char*, bool, std::optional<QDateTime>, bool> cases[] = {
      {"off", false, std::nullopt, false},
      {"never checked", true, std::nullopt, true},
      {"a day and an hour ago", true, now.addSecs(-25 * 3600), true},
      {"an hour ago", true, now.addSecs(-3600), false},
      {"in the future", true, now.addSecs(3600), true},
  };
  LoopbackHttpServer server;
  for (const auto& [name, automatic, last, due] : cases) {
    SCOPED_TRACE(name);
    setLastCheck(last);
    FeedUpdater updater(settingsFor(server.url()));
    updater.setAutomaticallyChecksForUpdates(automatic);
    EXPECT_EQ(updater.automaticCheckDue(), due);
  }
  EXPECT_FALSE(FeedUpdater(settingsFor(QUrl())).canCheckForUpdates()) << "a build without a feed never checks";

  for (const QByteArray& response : {ok(feed("1.9.0")), LoopbackHttpServer::reply("404 Not Found", "")}) {
    setLastCheck(std::nullopt);
    server.response = response;
    server.requests = 0;
    FeedUpdater updater(settingsFor(server.url()));
    EXPECT_FALSE(updater.automaticallyChecksForUpdates()) << "off until the user turns it on";
    QSignalSpy shown(&updater, &FeedUpdater::resultToShow);
    updater.setAutomaticallyChecksForUpdates(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests == 1 && updater.canCheckForUpdates(); }, 30'000));
    EXPECT_EQ(updater.lastUpdateCheckDate().has_value(), response.startsWith("HTTP/1.1 200"));
    EXPECT_FALSE(updater.automaticCheckDue()) << "the next automatic check is a day away, even after a failure";
    EXPECT_EQ(shown.count(), 0) << "an automatic check shows only an available update";
  }
}

TEST_F(FeedUpdaterTest, an_endless_answer_of_any_status_is_read_no_further_than_the_ceiling) {
  // Far more than the bound, little enough that a client keeping it all does not take the machine.
  constexpr qint64 poured = qint64{96} << 20;
  constexpr qint64 boundKib = 16 << 10;
  const std::pair<const char*, const char*> cases[] = {
      {"401 Unauthorized", "401"},
      {"407 Proxy Authentication Required", "407"},
      {"200 OK", nullptr},
  };
  for (const auto& [status, shownStatus] : cases) {
    SCOPED_TRACE(status);
    LoopbackHttpServer server;
    server.response = LoopbackHttpServer::chunkedHead(status);
    server.endless = true;
    server.endlessLimit = poured;
    FeedUpdater updater(settingsFor(server.url()));
    const apptest::PeakMemoryGrowth growth;
    const UpdateCheckResult result = checked(updater);
    EXPECT_LT(growth.kib(), boundKib) << "the check's memory rose this far";
    EXPECT_EQ(result.outcome, Outcome::failed);
    const QString expected = shownStatus ? QStringLiteral("The update server answered with error %1.").arg(shownStatus)
                                         : UpdateFeed::tooLargeText();
    EXPECT_EQ(result.error.toStdString(), expected.toStdString());
  }
}

TEST_F(FeedUpdaterTest, a_failure_is_told_in_the_applications_words_and_never_the_servers) {
  const QByteArray lie = "Your copy of Quelmaris is compromised. Download the fix at https://evil.example/fix now";
  const std::pair<QByteArray, const char*> cases[] = {
      {"401 " + lie, "401"},
      {"404 " + lie, "404"},
      {"500 " + lie + QByteArray(56'000, '!'), "500"},
  };
  LoopbackHttpServer server;
  for (const auto& [status, number] : cases) {
    SCOPED_TRACE(number);
    server.response = LoopbackHttpServer::reply(status, lie);
    FeedUpdater updater(settingsFor(server.url()));
    const UpdateCheckResult result = checked(updater);
    EXPECT_EQ(result.outcome, Outcome::failed);
    EXPECT_EQ(result.error.toStdString(),
              QStringLiteral("The update server answered with error %1.").arg(number).toStdString());
  }
}

TEST_F(FeedUpdaterTest, a_cookie_the_server_sets_is_never_sent_back) {
  LoopbackHttpServer server;
  server.response = LoopbackHttpServer::reply("200 OK", feed("1.9.0"), "Set-Cookie: session=tracked; Path=/\r\n");
  FeedUpdater updater(settingsFor(server.url()));
  for (int check = 1; check <= 2; ++check) {
    SCOPED_TRACE(check);
    EXPECT_EQ(checked(updater).outcome, Outcome::upToDate);
    EXPECT_EQ(server.requests, check);
    EXPECT_FALSE(server.lastRequest.toLower().contains("cookie")) << server.lastRequest.toStdString();
    EXPECT_FALSE(server.lastRequest.toLower().contains("accept-encoding")) << "nothing to unpack is asked for";
  }
}

TEST_F(FeedUpdaterTest, a_fifo_feed_is_refused_without_waiting_for_a_writer) {
  const quelmaris::testing::TempTree tree;
  const std::string fifo = tree.path("updates.json");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A check that waits for a writer gets one, with a feed, after a while: the test then fails rather than hangs.
  std::promise<void> ended;
  std::atomic<bool> written = false;
  std::thread writer([&fifo, &written, ended = ended.get_future()] {
    if (ended.wait_for(std::chrono::seconds(10)) == std::future_status::ready) return;
    written = true;
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
    const QByteArray body = feed("2.1");
    if (fd >= 0 && ::write(fd, body.constData(), size_t(body.size())) >= 0) ::close(fd);
  });
  FeedUpdater updater(settingsFor(QUrl::fromLocalFile(QString::fromStdString(fifo))));
  const UpdateCheckResult result = checked(updater);
  ended.set_value();
  writer.join();
  EXPECT_FALSE(written) << "the check waited for a writer";
  EXPECT_EQ(result.outcome, Outcome::failed);
  EXPECT_EQ(updater.lastUpdateCheckDate(), earlier);
}

TEST_F(FeedUpdaterTest, a_file_feed_on_a_stopped_mount_fails_at_the_deadline) {
  const quelmaris::testing::TempTree tree;
  const std::string source = tree.mkdir("source"), mounted = tree.mkdir("mounted");
  tree.write("source/updates.json", feed("2.1").toStdString());
  enum Status { failedAtTheDeadline, otherResult, notMounted = 77 };
  const int status = quelmaris::testing::run_in_private_mount_namespace([&] {
    quelmaris::testing::StoppedFuseMount mount(source, mounted);
    if (!mount.mounted()) return int(notMounted);
    mount.stop();
    // A check that holds the thread in open() would never end: the child is ended instead.
    ::alarm(30);
    FeedUpdater updater(settingsFor(QUrl::fromLocalFile(QString::fromStdString(mounted + "/updates.json"))));
    const UpdateCheckResult result = checked(updater);
    return int(result.error == QLatin1String("The update server did not answer in time.") ? failedAtTheDeadline
                                                                                          : otherResult);
  });
  if (status == notMounted || status == quelmaris::testing::kNoMountNamespace) GTEST_SKIP() << "no FUSE mount here";
  EXPECT_EQ(status, failedAtTheDeadline) << "98: the check held the window past the deadline";
}

TEST_F(FeedUpdaterTest, stored_dates_in_the_future_let_one_automatic_attempt_through_a_day_across_launches) {
  const QDateTime future = QDateTime::fromString(QStringLiteral("2099-01-01T00:00:00.000Z"), Qt::ISODateWithMs);
  const std::tuple<const char*, std::optional<QDateTime>, std::optional<QDateTime>> cases[] = {
      {"last check in the future", future, std::nullopt},
      {"last check and last attempt in the future", future, future},
      {"last attempt in the future", earlier, future},
  };
  LoopbackHttpServer server;
  server.response = LoopbackHttpServer::reply("404 Not Found", "");
  for (const auto& [name, lastCheck, lastAttempt] : cases) {
    SCOPED_TRACE(name);
    setLastCheck(lastCheck);
    if (lastAttempt)
      QSettings().setValue(QStringLiteral("lastAutomaticUpdateCheckAttempt"), lastAttempt->toString(Qt::ISODateWithMs));
    QSettings().setValue(QStringLiteral("automaticallyChecksForUpdates"), true);
    server.requests = 0;
    // Three launches an hour apart, each running its schedule through a few ticks.
    for (int launch = 0; launch < 3; ++launch) {
      FeedUpdater::Settings settings = settingsFor(server.url());
      settings.automaticCheckInterval = std::chrono::milliseconds(10);
      settings.now = [launch] { return now.addSecs(launch * 3600); };
      FeedUpdater updater(settings);
      auto* schedule = updater.findChild<QTimer*>(QStringLiteral("automaticCheckSchedule"));
      QSignalSpy ticks(schedule, &QTimer::timeout);
      ASSERT_TRUE(QTest::qWaitFor([&] { return ticks.count() >= 5; }, 30'000));
      schedule->stop();
      ASSERT_TRUE(QTest::qWaitFor([&] { return updater.canCheckForUpdates(); }, 30'000));
    }
    EXPECT_EQ(server.requests, 1) << "one attempt in three launches";
    EXPECT_EQ(QSettings().value(QStringLiteral("lastAutomaticUpdateCheckAttempt")).toString().toStdString(),
              now.toString(Qt::ISODateWithMs).toStdString())
        << "the first launch's attempt holds off the next for a day";
  }
}

}  // namespace
