/*
 * Checks how a notification's type name and its text of "key: value" lines become a title, a kind,
 * a list of labelled ids and an amount. Known type names have their own wording, while others are
 * split into words. The text is read line by line, and keys that are indented or part of a list
 * are left out.
 */
#include "domain/gank/notification_decoder.hpp"

#include <limits>

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

using References = std::vector<std::pair<std::string, int64_t>>;

TEST(NotificationTitle, TitleAndKindFromTheTypeName) {
  struct Case { const char* type; const char* title; const char* kind; };
  // Matching is case sensitive: the all-lowercase name falls to "Other" and keeps its spelling. A
  // trailing digit does not matter, so StructureUnderAttack2 shares the title of the plain name.
  constexpr Case kCases[] = {
      {"StructureUnderAttack", "Structure under attack", "Structures"},
      {"StructureUnderAttack2", "Structure under attack", "Structures"},
      {"WarRetractedByConcord", "War retracted by CONCORD", "Wars"},
      {"FacWarLPPayoutKill", "Faction warfare LP for a kill", "Faction warfare"},
      {"CorpAllBillMsg", "Corp all bill", "Corporation"},
      {"CorpKickedByCEO", "Corp kicked by CEO", "Corporation"},
      {"ESSMainBankLink", "ESS main bank link", "Other"},
      {"SovStructureDestroyed", "Sov structure destroyed", "Sovereignty"},
      {"ContractRegionChangedToPochven", "Contract moved to Pochven", "Contracts"},
      {"ContactAdd", "Added as a contact", "Contacts"},
      {"JumpCloneDeletedMsg", "Jump clone deleted", "Clones"},
      {"AllianceCapitalChanged", "Alliance capital changed", "Alliance"},
      {"GameTimeSent", "Game time sent", "Account"},
      {"structureunderattack", "structureunderattack", "Other"},
      {"", "", "Other"},
  };
  for (const Case& c : kCases) {
    DecodedNotice notice = notification_title(c.type, "");
    EXPECT_EQ(notice.title, c.title) << c.type;
    EXPECT_EQ(notice.kind, c.kind) << c.type;
    EXPECT_TRUE(notice.references.empty()) << c.type;
    EXPECT_FALSE(notice.has_amount) << c.type;
  }
}

TEST(HumanizeNotificationType, SplitsWordsAndKeepsAcronyms) {
  struct Case { const char* type; const char* title; };
  // Trailing digits go first, then one suffix: OwnerNotice12 becomes "Owner", but AllMsgNotice
  // keeps its "msg". A suffix that is the whole name stays. In a run of capitals the last one
  // starts the next word, so ESSMain gives "ESS main". An invalid byte becomes U+FFFD; its literal
  // is split because the hex escape would otherwise swallow the B.
  constexpr Case kCases[] = {
      {"CorpAllBillMsg", "Corp all bill"},
      {"CorpKickedByCEO", "Corp kicked by CEO"},
      {"ESSMainBankLink", "ESS main bank link"},
      {"War2Declared", "War2declared"},
      {"Notice", "Notice"},
      {"Msg", "Msg"},
      {"StructureNotification", "Structure"},
      {"OwnerNotice12", "Owner"},
      {"AllMsgNotice", "All msg"},
      {"ÄrgerÜberÖl", "Ärger über öl"},
      {"ΣΑΣΜέρα", "ΣΑΣ μέρα"},
      {"X", "X"},
      {"9", ""},
      {"A\xFF" "B", "A\uFFFDb"},
  };
  for (const Case& c : kCases) EXPECT_EQ(humanize_notification_type(c.type), c.title) << c.type;
}

TEST(TrimQuotes, RemovesQuotesAtBothEnds) {
  EXPECT_EQ(trim_quotes("'30000142'"), "30000142");
  EXPECT_EQ(trim_quotes("\"'x'\""), "x");
  EXPECT_EQ(trim_quotes("a'b"), "a'b");
  EXPECT_EQ(trim_quotes("''\"\""), "");
}

TEST(NotificationTitle, ReadsTopLevelReferences) {
  // Most of these lines must yield nothing: a repeated id, an indented or list line, zero, a
  // negative or fractional id, a YAML anchor, and a line without a colon. Of the two structure
  // types the first is kept, and the carriage return after the first id does no harm.
  const char* text =
      "charID: 90000001\r\n"
      "victimID: 90000001\n"
      "solarSystemID: '30000142'\n"
      "corpID: \"98000001\"\n"
      "  allianceID: 99000001\n"
      "- typeID: 587\n"
      "shipTypeID: 0\n"
      "agentID: -3000001\n"
      "aggressorID: 90000002.5\n"
      "againstID: &id001 99000002\n"
      "structureTypeID: 35832\n"
      "structureTypeID: 35833\n"
      "declaredByID: 1e30\n"
      "typeID 12\n"
      " senderCharID : 90000003";
  DecodedNotice notice = notification_title("StructureUnderAttack", text);
  // The order is fixed by the reader and not by the text, where the system comes before the
  // corporation. 1e30 does not fit and is clamped to the largest 64-bit value.
  References want = {{"Pilot", 90000001},
                     {"Corporation", 98000001},
                     {"Declared by", std::numeric_limits<int64_t>::max()},
                     {"System", 30000142},
                     {"Structure", 35832}};
  EXPECT_EQ(notice.references, want);
}

TEST(NotificationTitle, TheFirstReadableAmountKeyDecides) {
  struct Case { const char* text; bool has_amount; double amount; };
  // Keys are tried in a fixed order, so iskValue beats the bounty written above it. A readable 0
  // ends the search although payout follows, but "lots" is passed over. A negative amount is still
  // reported in the field, with has_amount false.
  const Case cases[] = {
      {"amount: 1500000.5", true, 1500000.5},
      {"amount: 0\npayout: 5000", false, 0},
      {"amount: lots\npayout: '5000'", true, 5000},
      {"bounty: 250\niskValue: 75", true, 75},
      {"amount: -20", false, -20},
      {"  amount: 20", false, 0},
      {"", false, 0},
  };
  for (const Case& c : cases) {
    DecodedNotice notice = notification_title("BountyClaimMsg", c.text);
    EXPECT_EQ(notice.has_amount, c.has_amount) << c.text;
    EXPECT_EQ(notice.amount, c.amount) << c.text;
  }
}

}  // namespace
}  // namespace brelvix::domain
