#include "domain/gank/api_page_ganks.hpp"

#include <simdjson.h>

#include <map>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

using nlohmann::json;

// 40 characters ending in the id's last digit, so the source can tell that an entry's own hash
// came along with its id.
std::string hash_of(int64_t id) { return std::string(39, '0') + std::to_string(id % 10); }

json entry(int64_t id, json labels) {
  return {{"killmail_id", id}, {"zkb", {{"hash", hash_of(id)}, {"labels", labels}, {"totalValue", 1e6 * id}}}};
}

// The outer braces around the attacker make a JSON array holding one object.
std::string killmail(int64_t id, const char* time, double security) {
  return json{{"killmail_id", id},
              {"killmail_time", time},
              {"solar_system_id", 30000142},
              {"attackers", {{{"character_id", 5}, {"corporation_id", 98000001}, {"security_status", security}}}}}
      .dump();
}

// The killmails ESI has by id, the ids asked in turn; an id it lacks is refused unasked, and
// the id `failing` can't be read.
struct Killmails {
  std::map<int64_t, std::string> texts;
  int64_t failing = 0;
  std::vector<int64_t> asked;
  simdjson::dom::parser parser;

  // The returned function keeps a pointer to this object, which therefore has to outlive it.
  KillmailSource source() {
    return [this](int64_t id, const std::string& hash) -> std::expected<std::optional<simdjson::dom::element>, std::string> {
      // Noted before any outcome is chosen, so a failing id is among the asked ones too.
      asked.push_back(id);
      EXPECT_EQ(hash, hash_of(id));
      if (id == failing) return std::unexpected(std::string("ESI answered 502"));
      auto found = texts.find(id);
      if (found == texts.end()) return std::nullopt;
      simdjson::dom::element element;
      EXPECT_EQ(parser.parse(found->second).get(element), simdjson::SUCCESS);
      return element;
    };
  }
};

TEST(ReadApiPageGanks, AsksOnlyForPossibleGanksAndReadsThemWithTheirKillmails) {
  Killmails esi;
  esi.texts = {{2, killmail(2, "2025-03-01 10:05:00", 2.0)},
               {3, killmail(3, "2025-03-01T11:00:00Z", -6.0)},
               {4, killmail(4, "2025-03-01T11:00:00Z", 0.5)},
               {7, killmail(7, "soon", -9.0)},
               {8, "[8]"}};
  // Without a hash the killmail can't be asked for, so entry 5 is passed over despite its label.
  json missing_hash = entry(5, {"ganked"});
  missing_hash["zkb"].erase("hash");
  json page = json::array({entry(1, {"pvp"}), entry(2, {"ganked"}), entry(3, {"pvp", "loc:highsec"}),
                           entry(4, {"loc:highsec"}), missing_hash, entry(6, {"ganked"}), entry(7, {"ganked"}),
                           entry(8, {"ganked"}), "x"});
  auto read = read_api_page_ganks(page, esi.source());
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read->entries, 9u);
  // Entry 1 has no label that hints at a gank, 5 has no hash and "x" is no entry, yet all three
  // are in the count of 9.
  EXPECT_EQ(esi.asked, (std::vector<int64_t>{2, 3, 4, 6, 7, 8}));
  // Killmail 2 is a gank by its label, even at security 2.0, and its time is put into the T and Z
  // form. Killmail 3 needs its attacker's -6.0 in high security, which 4 with 0.5 lacks. 6 is
  // unknown to the source, 7 has an unreadable time and 8 is no object; these are dropped without
  // an error.
  std::vector<GankKill> want = {{2, "2025-03-01T10:05:00Z", 30000142, 2e6, {{5, 98000001, 0}}},
                                {3, "2025-03-01T11:00:00Z", 30000142, 3e6, {{5, 98000001, 0}}}};
  EXPECT_EQ(read->ganks, want);
}

TEST(ReadApiPageGanks, AKillmailThatCantBeReadEndsThePage) {
  Killmails esi;
  esi.failing = 12;
  esi.texts = {{11, killmail(11, "2025-03-01T11:00:00Z", -6.0)}, {13, killmail(13, "2025-03-01T11:00:00Z", -6.0)}};
  auto read = read_api_page_ganks(json::array({entry(11, {"ganked"}), entry(12, {"ganked"}), entry(13, {"ganked"})}),
                                  esi.source());
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error(), "killmail 12: ESI answered 502");
  // Reading stops at the failure: 13 isn't asked for, and the gank already read from 11 isn't
  // handed out.
  EXPECT_EQ(esi.asked, (std::vector<int64_t>{11, 12}));

  // A page that isn't an array reads as empty, not as an error.
  for (const char* text : {"{}", "null", R"({"killmail_id": 11})"}) {
    auto none = read_api_page_ganks(json::parse(text), esi.source());
    ASSERT_TRUE(none);
    EXPECT_EQ(none->entries, 0u) << text;
  }
}

}  // namespace
}  // namespace brelvix::domain
