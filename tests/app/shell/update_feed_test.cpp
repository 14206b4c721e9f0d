// The update feed read as untrusted input: versions of dotted numbers only,
// and a download address that opens the host it names.
#include <gtest/gtest.h>

#include "shell/UpdateFeed.h"

namespace {

QByteArray feedWith(const QString& version, const QString& url) {
  return QStringLiteral(R"({"version": "%1", "url": "%2"})").arg(version, url).toUtf8();
}

TEST(UpdateFeedTest, a_version_is_dotted_digits_only_without_signs_or_spaces) {
  const std::pair<const char*, bool> cases[] = {
      {"2", true},     {"1.10.0", true}, {"0.0.1", true},     {" 2.0", false},
      {"+2.0", false}, {"2. 1", false},  {"2.+1", false},     {"2.0 ", false},
      {"-2", false},   {"2..1", false},  {".2", false},       {"2.", false},
      {"", false},     {"v2", false},    {"\u0662.0", false}, {"99999999999.0", false},
  };
  for (const auto& [text, accepted] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(!strictVersion(QString::fromUtf8(text)).isNull(), accepted);
    EXPECT_EQ(
        readUpdateFeed(feedWith(QString::fromUtf8(text), QStringLiteral("https://quelmaris.org/"))).feed.has_value(),
        accepted);
  }
}

TEST(UpdateFeedTest, a_download_address_naming_a_user_is_refused) {
  const std::pair<const char*, bool> cases[] = {
      {"https://quelmaris.org/download/", true},      {"https://quelmaris.org/download/@latest", true},
      {"https://quelmaris.org@evil.example/", false}, {"https://user:secret@quelmaris.org/", false},
      {"https://:secret@quelmaris.org/", false},
  };
  for (const auto& [url, accepted] : cases) {
    SCOPED_TRACE(url);
    const UpdateFeedReading reading = readUpdateFeed(feedWith(QStringLiteral("2.0"), QString::fromUtf8(url)));
    EXPECT_EQ(reading.feed.has_value(), accepted) << reading.error.toStdString();
  }
}

}  // namespace
