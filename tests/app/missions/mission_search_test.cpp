/*
 * Checks the mission search against a fake wiki that counts what it is asked. A query is searched
 * by prefix as typed and title-cased, then by title if neither finds a mission; the titles found
 * are filtered, their pages fetched where the title doesn't tell enough, merged and ranked.
 * Suggestions reuse the search but turn its errors into an empty list. Answers are kept between
 * searches, so tests clear the request log before counting and move the clock to make kept answers
 * expire.
 */
#include "app/missions/mission_search.hpp"

#include "app/missions/mission_guide_lookup.hpp"
#include "missions_fixture.hpp"

namespace brelvix::app {
namespace {

using domain::MissionSearchHit;
using Hits = std::vector<MissionSearchHit>;
using Titles = std::vector<std::string>;

// Leaves the Faction field out altogether when none is given, so a page without one can be made
// too.
std::string details(const char* level, const char* faction = "") {
  return std::string("{{Missiondetails|level=") + level + (*faction ? std::string("|Faction=") + faction : "") + "}}";
}

class MissionSearchTest : public MissionsTest {
 protected:
  // Both counters cover the requests since the last clear_requests() call.
  size_t prefix_searches() const { return wiki_pages_.asked({{"list", "prefixsearch"}}); }
  size_t title_searches() const { return wiki_pages_.asked({{"list", "search"}}); }
  Hits search(std::string_view query, size_t limit = 24) {
    auto hits = search_missions(query, limit);
    // The error is streamed only if the check fails, which matters because reading error() from a
    // successful result is undefined. After a failure the test goes on with an empty list.
    EXPECT_TRUE(hits) << hits.error();
    return hits.value_or(Hits{});
  }
};

TEST_F(MissionSearchTest, AsksAsTypedAndTitleCasedThenByTitleWhenNoneIsAMission) {
  struct Case {
    const char* query;
    const char* normalized;
    const char* title_cased;
    Titles as_typed_titles;
    Titles title_cased_titles;
    size_t prefix_searches;
    size_t title_searches;
  };
  // "The Score" is already title-cased, so one prefix search is enough. "recon part" finds a
  // mission as typed and still asks the second spelling. "angel" finds only Angel Cartel, which
  // isn't a mission, so a title search follows. The accented query shows that title-casing also
  // works beyond ASCII.
  const Case kCases[] = {
      {"the blockade", "the blockade", "The Blockade", {}, {"The Blockade (Guristas) (Level 4)"}, 2, 0},
      {"The Score", "The Score", "The Score", {"The Score (Level 1)"}, {}, 1, 0},
      {"  recon   part ", "recon part", "Recon Part", {"Recon part 1 (Level 1)"}, {}, 2, 0},
      {"Worlds Collide", "Worlds Collide", "Worlds Collide", {"Worlds Collide (Angel Cartel)"}, {}, 1, 0},
      {"angel", "angel", "Angel", {"Angel Cartel"}, {}, 2, 1},
      {"\xC3\xA9t\xC3\xA9 chaud", "\xC3\xA9t\xC3\xA9 chaud", "\xC3\x89t\xC3\xA9 Chaud", {}, {}, 2, 1},
  };
  for (const Case& c : kCases) {
    wiki_.clear_requests();
    wiki_pages_.prefix(c.normalized, c.as_typed_titles);
    // When both spellings are equal there is a single request to answer, and a second registration
    // would compete with the first.
    if (std::string_view(c.title_cased) != c.normalized) wiki_pages_.prefix(c.title_cased, c.title_cased_titles);
    wiki_pages_.search(c.normalized, {});
    search(c.query);
    EXPECT_EQ(prefix_searches(), c.prefix_searches) << c.query;
    EXPECT_EQ(wiki_pages_.asked({{"pssearch", c.title_cased}}), 1u) << c.query;
    EXPECT_EQ(title_searches(), c.title_searches) << c.query;
    if (c.title_searches) {
      EXPECT_EQ(wiki_pages_.asked({{"srsearch", c.normalized}, {"srwhat", "title"}, {"srlimit", "50"}}), 1u) << c.query;
    }
  }
  // A query of blanks is empty once normalized and ends before the wiki is asked.
  wiki_.clear_requests();
  EXPECT_EQ(search(" \t "), Hits{});
  EXPECT_TRUE(wiki_.requests().empty());
}

TEST_F(MissionSearchTest, RecognisesMissionsAndLeavesOutOtherPages) {
  // Disambiguation, category and template pages are dropped by title alone, and the Guristas title
  // already states its level. That leaves three titles whose pages must be read, of which only the
  // Serpentis one holds mission details. The repeated Guristas title gives one hit.
  wiki_pages_.prefix("The Blockade", {"The Blockade (Disambiguation)", "category:The Blockade missions",
                                      "Template:The Blockade", "The Blockade (Guristas) (Level 4)",
                                      "The Blockade (Serpentis)", "The Blockade (Sansha's Nation)",
                                      "The Blockade of Caldari space", "The Blockade (Guristas) (Level 4)"});
  wiki_pages_.page("The Blockade (Serpentis)", details("3", "Serpentis"));
  wiki_pages_.page("The Blockade (Sansha's Nation)", "Not a mission page.");
  wiki_pages_.page("The Blockade of Caldari space", "Lore.");
  const MissionSearchHit guristas{"The Blockade (Guristas) (Level 4)", "The Blockade", "Guristas", 4};
  const MissionSearchHit serpentis{"The Blockade (Serpentis)", "The Blockade", "Serpentis", 3};
  // Both hits have the same name, and the lower level comes first.
  EXPECT_EQ(search("The Blockade"), (Hits{serpentis, guristas}));
  EXPECT_EQ(wiki_pages_.asked_pages(), 3u);
  EXPECT_EQ(wiki_pages_.asked({{"page", "The Blockade (Disambiguation)"}}), 0u);
  EXPECT_EQ(title_searches(), 0u);

  // The limit bounds the pages fetched: the best-ranked plain title holds " of ", and its page
  // is kept from the first search.
  wiki_.clear_requests();
  EXPECT_EQ(search("The Blockade", 1), Hits{guristas});
  EXPECT_TRUE(wiki_.requests().empty());
}

TEST_F(MissionSearchTest, MergesOneMissionAndPutsExactNamesFirst) {
  // Two pairs describe one mission each: the Sansha titles that differ only in "'s" and in the
  // case of "level", and the two Angel Cartel level 3 entries, one of which learns its level from
  // its page. "Sanshas" is not folded into the others and stays a hit of its own.
  wiki_pages_.prefix("Recon", {"Recon (Sansha's Nation) (level 2)", "Recon (Sansha Nation) (Level 2)",
                               "Recon (Sanshas Nation) (Level 2)", "Recon (Angel Cartel) (Level 3)",
                               "Recon (Angel Cartel)", "Recon (Level 1)", "Recon Part Two (Level 1)"});
  wiki_pages_.page("Recon (Angel Cartel)", details("3", "Angel Cartel"));
  wiki_pages_.prefix("recon", {"Angel Recon (Level 5)"});
  Hits hits = search("recon");
  Titles titles;
  for (const MissionSearchHit& hit : hits) titles.push_back(hit.title);
  // Missions named exactly like the query come first, by level, even where another title has a
  // lower one. Names that merely contain it follow.
  EXPECT_EQ(titles, (Titles{"Recon (Level 1)", "Recon (Sansha Nation) (Level 2)", "Recon (Sanshas Nation) (Level 2)",
                            "Recon (Angel Cartel) (Level 3)", "Angel Recon (Level 5)", "Recon Part Two (Level 1)"}));
}

TEST_F(MissionSearchTest, KeepsTheTitlesADayOrAnEmptyAnswerAnHour) {
  wiki_pages_.prefix("The Blockade", {"The Blockade (Guristas) (Level 4)"});
  wiki_pages_.prefix("the blockade", {});
  // Title-casing raises the first letter of a word and leaves the rest, so this query is asked as
  // "the BLOCKADE" and "The BLOCKADE". Both need an empty answer for the result to be kept as
  // empty.
  for (const char* spelling : {"the BLOCKADE", "The BLOCKADE"}) wiki_pages_.prefix(spelling, {});
  wiki_pages_.search("the BLOCKADE", {});
  ASSERT_EQ(search("the   BLOCKADE").size(), 0u);  // the first spelling decides what is kept
  wiki_.clear_requests();
  // The wiki would now find a page for this spelling, but the kept entry ignores case and extra
  // spaces, so the empty answer is returned.
  EXPECT_EQ(search("The Blockade").size(), 0u);
  EXPECT_TRUE(wiki_.requests().empty());
  clock_.advance(std::chrono::seconds(3601));
  EXPECT_EQ(search("The Blockade").size(), 1u);  // an empty answer lasts an hour
  ASSERT_FALSE(wiki_.requests().empty());

  wiki_.clear_requests();
  // One second short of a day, counted from the search that found the mission. The two seconds
  // added below pass the limit, and the wiki is asked again.
  clock_.advance(std::chrono::seconds(86399));
  EXPECT_EQ(search("the blockade").size(), 1u);
  EXPECT_TRUE(wiki_.requests().empty());
  clock_.advance(std::chrono::seconds(2));
  search("the blockade");
  EXPECT_FALSE(wiki_.requests().empty());
}

TEST_F(MissionSearchTest, AFailingRequestEndsTheSearch) {
  wiki_pages_.answer({{"pssearch", "Broken"}}, "down", 503);
  EXPECT_EQ(search_missions("Broken", 24).error(), "EVE University wiki: HTTP 503");
  // The failure is not kept: once the wiki answers, the same query succeeds at once without moving
  // the clock.
  wiki_pages_.prefix("Broken", {});
  wiki_pages_.search("Broken", {});
  EXPECT_EQ(search_missions("Broken", 24), Hits{});
  EXPECT_EQ(suggest_missions("Broken"), std::vector<std::string>{});

  // A contact that reads "unset" counts as missing, and the reload makes the configuration take it
  // up. The query is a new one, so that no kept answer can stand in for the error.
  testing::ScopedEnv unset("EVE_CONTACT", "unset");
  core::config_reload();
  EXPECT_EQ(search_missions("Other", 24).error(), core::CONTACT_MISSING_MESSAGE);
  EXPECT_EQ(suggest_missions("Other"), std::vector<std::string>{});
}

TEST_F(MissionSearchTest, SuggestsFifteenDistinctNamesAtMost) {
  Titles titles;
  // Twenty names with two levels each make forty titles. They shrink to twenty distinct names, of
  // which the first fifteen, A to O, are kept. Mission B is found by the first spelling, yet A
  // leads, because the names are sorted after merging.
  for (char c = 'A'; c <= 'T'; ++c) {
    titles.push_back(std::string("Mission ") + c + " (Level 1)");
    titles.push_back(std::string("Mission ") + c + " (Level 2)");
  }
  wiki_pages_.prefix("mis", {"Mission B (Level 3)"});
  wiki_pages_.prefix("Mis", titles);
  std::vector<std::string> names = suggest_missions("  mis ");
  ASSERT_EQ(names.size(), 15u);
  EXPECT_EQ(names.front(), "Mission A");
  EXPECT_EQ(names[1], "Mission B");
  EXPECT_EQ(names.back(), "Mission O");

  wiki_.clear_requests();
  // Fewer than three characters after trimming gives no suggestions and no request. The second
  // text is three bytes long but only two characters, so the length must be counted in characters.
  EXPECT_EQ(suggest_missions(" ab "), std::vector<std::string>{});
  EXPECT_EQ(suggest_missions("\xC3\xA9t"), std::vector<std::string>{});
  EXPECT_TRUE(wiki_.requests().empty());
}

TEST_F(MissionSearchTest, RanksPlainTitlesByWhereTheQueryStands) {
  using Key = std::tuple<uint8_t, uint8_t, std::string>;
  // Lower keys rank first: 0 when the title starts with the query, 1 when it holds it further in,
  // 2 when it doesn't hold it. The lower-cased title settles ties.
  EXPECT_EQ(mission_search_rank_key("The Blockade - Part 1", "the blockade"), (Key{0, 0, "the blockade - part 1"}));
  EXPECT_EQ(mission_search_rank_key("Story of The Blockade", "the blockade"), (Key{1, 1, "story of the blockade"}));
  EXPECT_EQ(mission_search_rank_key("Recon", "the blockade"), (Key{2, 2, "recon"}));
}

TEST_F(MissionSearchTest, TheGuideOfARedirectedPageReadsAsItsTarget) {
  wiki_pages_.page("Blockade", std::string(BLOCKADE_PAGE), "The Blockade (Guristas) (Level 4)");
  auto guide = load_mission_guide("Blockade");
  ASSERT_TRUE(guide) << guide.error();
  // "Blockade" names neither faction nor level, so the identity checked below can only come from
  // the title that the wiki reports after the redirect.
  EXPECT_EQ(guide->title, "The Blockade (Guristas) (Level 4)");
  ASSERT_TRUE(guide->identity);
  EXPECT_EQ(guide->identity->level, 4u);
  wiki_pages_.missing("Nowhere");
  EXPECT_EQ(load_mission_guide("Nowhere").error(), "EVE University wiki: The page you specified doesn't exist.");
}

}  // namespace
}  // namespace brelvix::app
