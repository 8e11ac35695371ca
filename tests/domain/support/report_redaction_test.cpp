// What the problem report takes out before the player sees it.
#include <gtest/gtest.h>

#include "domain/support/report_redaction.hpp"

namespace brelvix::domain {
namespace {

struct RedactCase {
  const char* what;
  std::string text;
  std::string want;
};

// "Ann" starts "Anna", so replacing it first would turn ANNA into "pilot 1A". The label is the
// place in this list counted from 1, and 1900000027 holds the second id between a 1 and a 7, which
// gives "1pilot 27".
const std::vector<ReportPilot> PILOTS = {{90000001, "Ann"}, {90000002, "Anna"}};
// "Al" is too short to be replaced, as it would also hit ordinary words. "player" is the home
// folder's name as well, which is why "/home/playerz" still loses that part.
const std::vector<std::string> WORDS = {"Al", "hauler Alt", "player"};

TEST(RedactReport, ReplacesPrivateDataInEveryForm) {
  // Length alone doesn't decide what looks like a secret: 21 characters with both cases, a digit
  // and a slash go, while 25 lower-case letters and digits stay.
  const RedactCase cases[] = {
      {"names longest first, any case", "ANNA met ann", "pilot 2 met pilot 1"},
      {"ids inside longer numbers", "id=90000001 and 1900000027", "id=pilot 1 and 1pilot 27"},
      {"short private words stay", "Al is here", "Al is here"},
      {"private words in any case", "HAULER ALT logged", "[private] logged"},
      {"percent-encoded e-mail", "to=me%40example.com end", "[email] end"},
      {"plus between letters", "a+b", "a b"},
      {"e-mail with punctuation", "(me@x.org), next", "[email] next"},
      {"leading at sign is no e-mail", "@home.now", "@home.now"},
      {"windows profile", "C:\\Users\\Player One\\AppData\\x", "%USERPROFILE%\\AppData\\x"},
      {"forward slashes", "c:/users/someone/x", "%USERPROFILE%/x"},
      {"no colon before users", "\\users\\someone", "\\users\\someone"},
      {"home folder prefix", "/home/player/.local/share/x", "%USERPROFILE%/.local/share/x"},
      {"a longer folder name is no home prefix", "/home/playerz/x", "/home/[private]z/x"},
      {"64 hex digits", std::string(64, 'a') + ".", "[redacted]."},
      {"40 characters without slash", std::string(40, 'q'), "[redacted]"},
      {"60 letters with slashes", std::string(30, 'q') + "/" + std::string(29, 'q'), std::string(30, 'q') + "/" + std::string(29, 'q')},
      {"25 lower letters and digits", "abcdefghij0123456789abcde", "abcdefghij0123456789abcde"},
      {"mixed case with digit and slash", "abcdefghij/ABCDEFGH12", "[redacted]"},
      {"dots end runs", "esi.evetech.net/latest", "esi.evetech.net/latest"},
  };
  for (const auto& c : cases) EXPECT_EQ(redact_report(c.text, PILOTS, WORDS, "/home/player"), c.want) << c.what;
}

TEST(ReplaceCi, KeepsTheTextOutsideTheMatches) {
  EXPECT_EQ(replace_ci("Hello WORLD world", "world", "x"), "Hello x x");
  // An empty search text matches nothing, instead of matching at every position.
  EXPECT_EQ(replace_ci("abc", "", "x"), "abc");
  // Case is folded beyond ASCII, here for a letter of two bytes in UTF-8.
  EXPECT_EQ(replace_ci("ÄRGER ärger", "ärger", "x"), "x x");
  // Lower-casing the dotted capital I changes the length, so only exact matches count.
  EXPECT_EQ(replace_ci("İstanbul istanbul İstanbul", "İstanbul", "x"), "x istanbul x");
}

TEST(RedactEmails, KeepsTheWhiteSpaceAfterAWord) {
  // Only the word is replaced; the tab and line feed after it stay, so the report keeps its lines.
  EXPECT_EQ(redact_emails("a@b.c\t\n x"), "[email]\t\n x");
  // The part after the at sign needs a dot to count as an address.
  EXPECT_EQ(redact_emails("name@host"), "name@host");
}

}  // namespace
}  // namespace brelvix::domain
