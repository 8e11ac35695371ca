/*
 * Checks what is read from the zKillboard feed: a package gives up to three records of one
 * killmail, a gank, a CONCORD kill and a fight, and a sequence document gives a positive number or
 * nothing. Packages are built as JSON text and parsed with simdjson, while the sequence is read
 * from an nlohmann value. Input that can't be used gives an empty result, not an error.
 */
#include "domain/gank/feed_reading.hpp"

#include <simdjson.h>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

using nlohmann::json;

// The element points into the local parser, so the package returned must hold its own copies.
FeedPackage read_text(const std::string& text) {
  simdjson::dom::parser parser;
  simdjson::dom::element package;
  EXPECT_EQ(parser.parse(text).get(package), simdjson::SUCCESS) << text;
  return read_feed_package(package);
}

// A feed package: zKillboard's figures with the killmail under "esi".
std::string package(const char* labels, const char* time, const char* attackers) {
  // Labels, time and attackers are pasted in as raw JSON, so callers bring their own quotes and
  // can also pass a bare number as the time.
  return std::string(R"({"killID": 7, "zkb": {"totalValue": 2.5e7, "labels": )") + labels +
         R"(}, "esi": {"killmail_id": 7, "killmail_time": )" + time +
         R"(, "solar_system_id": 30000142, "victim": {"character_id": 90, "corporation_id": 98000009},
         "attackers": )" + attackers + "}}";
}

TEST(ReadFeedPackage, EachKindWithItsTimeInTheOneForm) {
  const char* ganker = R"([{"character_id": 5, "corporation_id": 1000166, "security_status": -8.5}])";
  // The second attacker is a corporation without a character: it makes the victim a CONCORD kill
  // but isn't listed among the attackers.
  const char* concord = R"([{"character_id": 5, "security_status": -8.5}, {"corporation_id": 1000125}])";
  const char* pilot = R"([{"character_id": 6, "corporation_id": 98000001, "security_status": 1.0}])";
  const std::string stamp = "2025-03-01T10:05:00Z";
  const GankKill gank{7, stamp, 30000142, 2.5e7, {{5, 1000166, 0}}};
  const Concorded concorded{7, stamp, 30000142, 90, 98000009, 0};
  struct Case {
    std::string text;
    FeedPackage want;
  };
  // The first three show that "ganked" or high security with a -8.5 attacker makes a gank, and
  // that a blank for the T or a fraction of a second still gives the same stamp. A time that can't
  // be read loses every kind. A gank labelled "pvp" is no fight as well, but a CONCORD kill can go
  // with either. At security 1.0 in high security "pvp" gives a fight, and without that label
  // nothing is left.
  const Case cases[] = {
      {package(R"(["ganked"])", R"("2025-03-01T10:05:00Z")", ganker), {gank, {}, {}}},
      {package(R"(["ganked"])", R"("2025-03-01 10:05:00")", ganker), {gank, {}, {}}},
      {package(R"(["loc:highsec"])", R"("2025-03-01T10:05:00.250Z")", ganker), {gank, {}, {}}},
      {package(R"(["ganked"])", R"("soon")", concord), {}},
      {package(R"(["ganked"])", "1740823500", ganker), {}},
      {package(R"(["ganked", "pvp"])", R"("2025-03-01 10:05:00")", concord),
       {GankKill{7, stamp, 30000142, 2.5e7, {{5, 0, 0}}}, concorded, {}}},
      {package(R"(["pvp", "loc:highsec"])", R"("2025-03-01T10:05:00Z")", pilot),
       {{}, {}, Fight{7, stamp, 30000142, {6}}}},
      {package(R"(["pvp", "loc:lowsec"])", R"("2025-03-01T10:05:00Z")", concord),
       {{}, concorded, Fight{7, stamp, 30000142, {5}}}},
      {package(R"(["loc:highsec"])", R"("2025-03-01T10:05:00Z")", pilot), {}},
      {R"([1, 2])", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(read_text(c.text), c.want) << c.text;
}

TEST(ReadFeedSequence, APositiveIntegerOnly) {
  struct Case {
    const char* text;
    std::optional<int64_t> want;
  };
  // The large number is 2^64 - 1, beyond int64, and would turn negative if merely converted.
  // 1000.0 is refused as a float despite its whole value, and of a repeated key nlohmann keeps the
  // last.
  const Case cases[] = {
      {R"({"sequence": 1000})", 1000},  {R"({"sequence": 1})", 1},
      {R"({"sequence": 0})", {}},       {R"({"sequence": -3})", {}},
      {R"({"sequence": "1000"})", {}},  {R"({"sequence": 1000.0})", {}},
      {R"({"sequence": 18446744073709551615})", {}},
      {R"({"seq": 1000})", {}},         {"[1000]", {}},
      {R"({"sequence": 1, "sequence": 2})", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(read_feed_sequence(json::parse(c.text)), c.want) << c.text;
}

}  // namespace
}  // namespace brelvix::domain
