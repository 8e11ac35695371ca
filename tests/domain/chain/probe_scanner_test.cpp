// Reading pasted probe-scanner results, merging a paste with the stored signatures, and the
// typed wormhole code.
#include "domain/chain/probe_scanner.hpp"

#include <cmath>

#include <gtest/gtest.h>

namespace brelvix::domain {
namespace {

// The arguments follow the field order of Signature, and the closing false is its missing flag, so
// a new field in the struct must be matched here.
Signature sig(std::string id, std::string grp, std::string name = "", double signal = 0, std::string code = "",
              std::string note = "") {
  return {std::move(id), std::move(grp), std::move(name), signal, std::move(code), std::move(note), false};
}

// With no wanted signature, the line must be dropped.
struct LineCase {
  const char* line;
  std::optional<Signature> want;
};
// The group is translated to "Wormhole" from the client languages, but the name stays as pasted. A
// signal may use a comma or a point; inf, nan and 1e999 give 0, so no such value gets into the
// stored signal, and so does "55 %" with its blank. A line is dropped if the id isn't three
// capitals, a hyphen and three digits, if it is an anomaly in one of the languages, or if it has
// fewer than four tab-separated columns.
const LineCase kLines[] = {
    {"ABC-123\tCosmic Signature\tWormhole\tUnstable Wormhole\t100,0%\t4.2 AU", sig("ABC-123", "Wormhole", "Unstable Wormhole", 100)},
    {"  ABC-123 \t Cosmic Signature\t\t\t55,3%", sig("ABC-123", "", "", 55.3)},
    {"ABC-123\tKosmische Signatur\tWurmloch\tInstabiles Wurmloch\t12.5%", sig("ABC-123", "Wormhole", "Instabiles Wurmloch", 12.5)},
    {"ABC-123\tSignature cosmique\tTROU DE VER\t\t1%", sig("ABC-123", "Wormhole", "", 1)},
    {"ABC-123\tКосмический сигнал\tЧервоточина\t\t1%", sig("ABC-123", "Wormhole", "", 1)},
    {"ABC-123\tCosmic Signature\tData Site\tCentral Sansha Sparking Transmitter\t55 %", sig("ABC-123", "Data Site", "Central Sansha Sparking Transmitter", 0)},
    {"ABC-123\tCosmic Signature\t\t\t", sig("ABC-123", "", "", 0)},
    {"ABC-123\tCosmic Signature\tGas Site\tBarren Perimeter Reservoir", sig("ABC-123", "Gas Site", "Barren Perimeter Reservoir", 0)},
    {"ABC-123\tCosmic Signature\t\t\tinf%", sig("ABC-123", "", "", 0)},
    {"ABC-123\tCosmic Signature\t\t\t1e999", sig("ABC-123", "", "", 0)},
    {"ABC-123\tCosmic Signature\t\t\tnan", sig("ABC-123", "", "", 0)},
    {"abc-123\tCosmic Signature\tWormhole\t\t10%", std::nullopt},
    {"ABC-1234\tCosmic Signature\tWormhole\t\t10%", std::nullopt},
    {"AB1-123\tCosmic Signature\tWormhole\t\t10%", std::nullopt},
    {"ABC-123\tCosmic Anomaly\tCombat Site\tSerpentis Hideaway\t100,0%", std::nullopt},
    {"ABC-123\tKosmische Anomalie\tKampfgebiet\t\t100,0%", std::nullopt},
    {"ABC-123\tanomalie COSMIQUE\t\t\t100%", std::nullopt},
    {"ABC-123\tКосмическая аномалия\t\t\t100%", std::nullopt},
    {"ABC-123\tCosmic Signature\tWormhole", std::nullopt},
    {"ABC-123 Cosmic Signature Wormhole Unstable Wormhole", std::nullopt},
};

TEST(ProbeScannerPaste, ReadsEachUsableLine) {
  for (const auto& c : kLines) {
    auto rows = parse_probe_scanner_paste(c.line);
    if (!c.want) {
      EXPECT_TRUE(rows.empty()) << c.line;
      // A dropped line has no row to compare, so the case ends before rows[0] is read.
      continue;
    }
    ASSERT_EQ(rows.size(), 1u) << c.line;
    EXPECT_EQ(rows[0], *c.want) << c.line;
  }
}

TEST(ProbeScannerPaste, LineEndsAndRepeatedIds) {
  // A repeated id keeps the place of its first line but takes the content of its last: XYZ-900
  // stays first and has the 30% row. Windows line ends must not stick to the signal column, and
  // lines that are no signature are skipped without stopping the rest.
  auto rows = parse_probe_scanner_paste(
      "XYZ-900\tCosmic Signature\t\t\t10%\r\n"
      "junk\r\n"
      "\r\n"
      "ABC-123\tCosmic Signature\tRelic Site\tForgotten Frontier\t20%\r\n"
      "XYZ-900\tCosmic Signature\tWormhole\tUnstable Wormhole\t30%\r\n");
  EXPECT_EQ(rows, (std::vector<Signature>{sig("XYZ-900", "Wormhole", "Unstable Wormhole", 30),
                                          sig("ABC-123", "Relic Site", "Forgotten Frontier", 20)}));
  EXPECT_TRUE(parse_probe_scanner_paste("").empty());
}

TEST(PasteMerge, KeepsWhatThePlayerTypedAndTheStrongerSignal) {
  // AAA-111 has everything a player may have typed, BBB-222 lacks a name, and CCC-333 isn't in the
  // paste at all.
  std::vector<Signature> stored = {sig("AAA-111", "Wormhole", "Unstable Wormhole", 80, "B274", "to Jita"),
                                   sig("BBB-222", "Data Site", "", 40), sig("CCC-333", "Gas Site", "", 10, "", "gone")};
  // In another order than the stored rows, and with empty fields that must not erase what is
  // known.
  std::vector<Signature> pasted = {sig("DDD-444", "", "", 5), sig("BBB-222", "", "Unsecured Perimeter Amplifier", 60),
                                   sig("AAA-111", "", "", 20)};
  PasteMerge merge = merge_pasted_signatures(stored, pasted);
  // Filled fields win over empty ones from either side, and the higher signal stays: 80 against 20
  // for AAA-111, 60 against 40 for BBB-222. The code and the note survive because a paste carries
  // neither.
  EXPECT_EQ(merge.rows, (std::vector<Signature>{sig("AAA-111", "Wormhole", "Unstable Wormhole", 80, "B274", "to Jita"),
                                                sig("BBB-222", "Data Site", "Unsecured Perimeter Amplifier", 60),
                                                sig("DDD-444", "", "", 5)}));
  // A stored signature that the paste lacks leaves the rows but is handed back whole, note
  // included, so the caller can still decide about it.
  EXPECT_EQ(merge.vanished, (std::vector<Signature>{stored[2]}));

  Signature weak = sig("AAA-111", "", "", std::nan(""));
  // Every ordering comparison with NaN is false, so a plain "is it greater" test could keep the
  // NaN, depending on which side it stands.
  EXPECT_EQ(merge_pasted_signatures(stored, std::vector{weak}).rows[0].signal, 80) << "a number beats NaN";
}

TEST(PasteMerge, NewWormholesAreThoseNotStoredAsWormholes) {
  // BBB-222 is stored without a group, so learning that it is a wormhole makes it as new as
  // CCC-333, which wasn't stored. AAA-111 was a wormhole already and isn't reported again.
  std::vector<Signature> stored = {sig("AAA-111", "Wormhole"), sig("BBB-222", "")};
  std::vector<Signature> rows = {sig("AAA-111", "Wormhole"), sig("BBB-222", "Wormhole"), sig("CCC-333", "Wormhole"),
                                 sig("DDD-444", "Data Site")};
  EXPECT_EQ(new_wormhole_ids(stored, rows), (std::vector<std::string>{"BBB-222", "CCC-333"}));
}

// With no wanted code, the typed text is refused rather than repaired.
struct CodeCase {
  const char* typed;
  std::optional<std::string> want;
};
// The word "wormhole" may come first in any case, with or without a blank before the code, and the
// blanks trimmed from the ends include the no-break and em spaces that copied text can carry. What
// is left must be exactly one letter and three digits: K16 is too short, K1620 too long, and 1162
// and KK62 have the wrong mix. Only the English word is taken off, so "wurmloch K162" fails.
const CodeCase kCodes[] = {
    {"k162", "K162"},        {"Wormhole K162", "K162"}, {" b274 ", "B274"},   {"\u00a0wormholeB274\u2003", "B274"},
    {"K16", std::nullopt},   {"K1620", std::nullopt},   {"Wormhole", std::nullopt}, {"", std::nullopt},
    {"WORMHOLE", std::nullopt}, {"wurmloch K162", std::nullopt}, {"1162", std::nullopt}, {"KK62", std::nullopt},
};

TEST(WormholeCode, OneCapitalAndThreeDigitsAfterTheWord) {
  for (const auto& c : kCodes) EXPECT_EQ(normalise_wh_code(c.typed), c.want) << c.typed;
}

}  // namespace
}  // namespace brelvix::domain
