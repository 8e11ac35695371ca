// Chain text: writing a chain, reading it back, the line errors, what another player's text
// may carry, and which parsed links are worth saving.
#include "domain/chain/chain_text.hpp"

#include <gtest/gtest.h>

#include "domain/chain/map_fixture.hpp"

namespace brelvix::domain {
namespace {

using testing::add_system;

// A fixed clock in whole seconds, so the expected texts can hold literal times: NOW - 3600 is
// written as first=1780996400 and NOW - 60 as last=1780999940.
constexpr double NOW = 1'781'000'000;
constexpr int64_t JITA = 30000142;
constexpr int64_t PERIMETER = 30000144;
constexpr int64_t THERA = 31000005;

class ChainText : public ::testing::Test {
 protected:
  // B274 lives 1440 minutes and K162 960, so the longest lifetime on this map is B274's. The tests
  // on capped lifetimes depend on that, and a longer-lived type added here would change what they
  // expect.
  ChainText() {
    add_system(map, JITA, 0.95, std::nullopt, "Jita");
    add_system(map, PERIMETER, 0.9, std::nullopt, "Perimeter");
    add_system(map, THERA, -1, 12, "Thera");
    map.wh_types["B274"] = {"B274", 1, 7, 1440, 2e9, 3e8};
    map.wh_types["K162"] = {"K162", 2, std::nullopt, 960, {}, {}};
  }
  std::string name(int64_t id) const { return starmap_name_or_id(&map, id); }
  std::string exported(std::span<const WhLink> links) const {
    return export_chain_text(links, [this](int64_t id) { return name(id); });
  }
  // Fills the fields the text can carry, with end a the lower id as in link.key(). The note holds
  // a pipe and a line break, the two characters that separate columns and lines in the format, so
  // an export that copied it unchanged could not be read back.
  WhLink full_link() const {
    WhLink link;
    link.a = JITA;
    link.b = THERA;
    link.kind = "wormhole";
    link.first_seen = NOW - 3600;
    link.last_seen = NOW - 60;
    link.eol_at = NOW - 600;
    link.critical = true;
    link.note = "a|b\nc";
    link.code = "B274";
    link.sig_a = "ABC-123";
    link.sig_b = "XYZ-987";
    link.life = 86400;
    return link;
  }
  StarMap map;
};

TEST_F(ChainText, ExportThenImportGivesTheSameLinks) {
  WhLink coded = full_link();
  WhLink plain;
  plain.a = JITA;
  plain.b = PERIMETER;
  plain.kind = "unconfirmed";
  // The text carries whole seconds, rounded to the nearest: 1780999899.6 goes up and 1780999900.4
  // goes down, so both times are written as 1780999900.
  plain.first_seen = NOW - 100.4;
  plain.last_seen = NOW - 99.6;
  plain.reduced = true;
  std::vector<WhLink> links = {coded, plain};
  std::string text = exported(links);
  EXPECT_EQ(text,
            "Brelvix chain v1\n"
            "Jita > Thera | ABC-123 > XYZ-987 | B274 | first=1780996400 last=1780999940 life=86400 eol=1780999400 "
            "mass=critical kind=wormhole | a b c\n"
            "Jita > Perimeter | - > - | - | first=1780999900 last=1780999900 life=86400 eol=- mass=reduced "
            "kind=unconfirmed | ");

  ChainTextParse parse = parse_chain_text(text, map, NOW);
  EXPECT_TRUE(parse.errors.empty());
  // The round trip is exact only after two losses made on export: the pipe and the line break in
  // the note became spaces, and fractions of a second were rounded. The expected links are
  // adjusted for both before comparing.
  coded.note = "a b c";
  plain.first_seen = plain.last_seen = NOW - 100;
  EXPECT_EQ(parse.links, (std::vector<WhLink>{coded, plain}));
  // An empty chain still gets its heading, with no line break after it.
  EXPECT_EQ(exported(std::vector<WhLink>{}), "Brelvix chain v1");
}

TEST_F(ChainText, HigherIdFirstKeepsEachSignatureWithItsSystem) {
  // The ends arrive in the opposite order to the stored one, Thera's 31000005 before Jita's
  // 30000142. Parsing swaps the ends to put the lower id first and must swap the signatures with
  // them, or each would name a hole in the wrong system. The line also shows that names match in
  // any case, that an id may replace a name, and that the heading is optional.
  auto parse = parse_chain_text("thera > 30000142 | ZZZ-111 > AAA-222 | - | first=1 last=2 life=100", map, NOW);
  ASSERT_EQ(parse.links.size(), 1u) << parse.errors.front();
  const WhLink& link = parse.links[0];
  EXPECT_EQ(link.key(), (LinkKey{JITA, THERA}));
  EXPECT_EQ(link.sig_a, "AAA-222");
  EXPECT_EQ(link.sig_b, "ZZZ-111");
  EXPECT_EQ(link.kind, "wormhole") << "no kind reads as wormhole";
  EXPECT_FALSE(link.eol_at);
  EXPECT_FALSE(link.critical || link.reduced);
  EXPECT_EQ(link.note, "");
  // The format has no column for a character, so the field keeps its default.
  EXPECT_EQ(link.character_id, 0);
}

TEST_F(ChainText, AnotherPlayersTextIsHeldToWhatThisSystemStores) {
  // The systems and times are valid, so the link is kept while its odd optional fields fall back
  // one by one. Neither "A B" nor "x" has the form of a signature id, "<b>" is no wormhole code,
  // "soon" is no time, and the capital in "Critical" keeps the mass mark from matching.
  std::string line = "Jita > Thera | A B > x | <b> | first=1780990000 last=1780999000 life=1e15 eol=soon "
                     "mass=Critical kind=WORMHOLE | note";
  auto parse = parse_chain_text(line, map, NOW);
  ASSERT_EQ(parse.links.size(), 1u);
  WhLink link = parse.links[0];
  // 1e15 seconds is cut to 1440 minutes times 60, which is 86400; K162's 960 minutes are shorter
  // and don't count.
  EXPECT_EQ(link.life, 1440 * 60) << "the longest lifetime of the map's types";
  EXPECT_EQ(link.kind, "wormhole");
  EXPECT_EQ(link.code, "");
  EXPECT_EQ(link.sig_a, "");
  EXPECT_EQ(link.sig_b, "");
  EXPECT_FALSE(link.eol_at);
  EXPECT_FALSE(link.critical);
  // What was kept must survive another export and import unchanged, so a chain passed on from
  // player to player doesn't drift.
  auto again = parse_chain_text(exported(std::vector{link}), map, NOW);
  EXPECT_EQ(again.links, std::vector{link});

  // A lone "-" in the signature column is accepted as no signatures. The code is normalised before
  // it is looked up in the map's types, which is why "wormhole b274" finds B274 while the
  // well-formed Z999 is dropped.
  EXPECT_EQ(parse_chain_text("Jita > Thera | - | wormhole b274 | first=1 last=2", map, NOW).links[0].code, "B274");
  EXPECT_EQ(parse_chain_text("Jita > Thera | - | Z999 | first=1 last=2", map, NOW).links[0].code, "") << "unknown type";
  // The lifetime is limited from above only; a negative one passes through as it is.
  EXPECT_EQ(parse_chain_text("Jita > Thera | - | - | first=1 last=2 life=-5", map, NOW).links[0].life, -5);
  // A copy, so the fixture's map keeps its types. With no types to take a longest lifetime from,
  // the limit falls back to 86400 seconds and 1e9 is cut to that.
  StarMap no_lifetimes = map;
  no_lifetimes.wh_types.clear();
  EXPECT_EQ(parse_chain_text("Jita > Thera | - | - | first=1 last=2 life=1e9", no_lifetimes, NOW).links[0].life, 86400);
}

struct LineErrorCase {
  const char* text;
  std::vector<std::string> errors;
};

TEST_F(ChainText, BadLinesAnswerWithTheirNumbers) {
  const LineErrorCase cases[] = {
      {"Brelvix chain v1\n\nJita > Thera | - > - | B274", {"Line 3: not a chain line."}},
      {"Jita Thera | - > - | - | first=1 last=2", {"Line 1: systems missing."}},
      {"Brelvix chain v1\nFoo > Jita | - > - | - | first=1 last=2\nJita > Thera | - | - | first=1 last=2",
       {"Line 2: unknown system Foo or Jita."}},
      {"Jita > 31000006 | - | - | first=1 last=2", {"Line 1: unknown system Jita or 31000006."}},
      {"Jita > Thera | - | - | first=1", {"Line 1: times missing."}},
      {"Jita > Thera | - | - | first=x last=2", {"Line 1: times missing."}},
      {"Jita > Thera | - | - | first=1 last=inf", {"Line 1: times missing."}},
      {"Jita > Thera | - | - | first=3 last=2", {"Line 1: times don't add up."}},
      {"Jita > Thera | - | - | first=1 last=1781086401", {"Line 1: times don't add up."}},
      {"Jita > Thera | - | - | first=1 last=1781086400\r\n \r\nx", {"Line 3: not a chain line."}},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_chain_text(c.text, map, NOW).errors, c.errors) << c.text;
  auto parse = parse_chain_text(cases[2].text, map, NOW);
  ASSERT_EQ(parse.links.size(), 1u) << "the other lines still read";
  EXPECT_EQ(parse.errors, (std::vector<std::string>{"Line 2: unknown system Foo or Jita."}));
}

TEST_F(ChainText, FieldsAndPairs) {
  // A key with nothing after it gives an empty string, whereas a key that is absent gives nullopt.
  // Keys match as whole words, so "lifetime" and "xlife" don't answer for "life", and the first of
  // two equal keys wins.
  EXPECT_EQ(find_chain_field("first=1 last=2\tkind=", "kind"), "");
  EXPECT_EQ(find_chain_field("lifetime=3 life=4 life=5", "life"), "4");
  EXPECT_EQ(find_chain_field("xlife=3", "life"), std::nullopt);
  // The split falls on the first ">" with blanks around it, so the second half may hold another
  // one. Without the blanks it is no pair.
  EXPECT_EQ(split_chain_pair(" a  >  b > c "), (std::pair<std::string, std::string>{"a", "b > c"}));
  EXPECT_EQ(split_chain_pair("a>b"), std::nullopt);
  EXPECT_EQ(resolve_chain_system_ref(map, "+30000142"), JITA);
  EXPECT_EQ(resolve_chain_system_ref(map, "JITA"), JITA);
  // A number is accepted as a reference only if the map holds that system; 99 is well formed but
  // unknown.
  EXPECT_EQ(resolve_chain_system_ref(map, "99"), std::nullopt);
  EXPECT_EQ(starmap_name_or_id(nullptr, JITA), "30000142");
}

TEST_F(ChainText, OnlyLiveNewerLinksAreImported) {
  WhLink fresh = full_link();
  // Without the end-of-life mark, the links below differ only in their ends, their age and their
  // lifetime.
  fresh.eol_at.reset();
  WhLink expired = fresh;
  expired.a = PERIMETER;
  // First seen exactly one lifetime ago, 86400 seconds, which leaves zero time and already counts
  // as expired.
  expired.first_seen = NOW - 86400;
  WhLink no_life = fresh;
  no_life.b = PERIMETER;
  no_life.life = 0;
  LinkMap stored;
  EXPECT_EQ(links_to_import(std::vector{fresh, expired, no_life}, stored, NOW), std::vector{fresh});
  stored[fresh.key()] = fresh;
  // An equal last_seen isn't newer, so importing the same text twice changes nothing. One second
  // more, as in the next check, is enough to import the link.
  EXPECT_TRUE(links_to_import(std::vector{fresh}, stored, NOW).empty()) << "yours is as new";
  WhLink newer = fresh;
  newer.last_seen += 1;
  EXPECT_EQ(links_to_import(std::vector{newer}, stored, NOW), std::vector{newer});
}

}  // namespace
}  // namespace brelvix::domain
