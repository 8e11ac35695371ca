// Bookmark names of holes and sites and the class labels of running text.
#include <gtest/gtest.h>

#include "domain/chain/bookmark_names.hpp"

namespace brelvix::domain {
namespace {

struct HopCase {
  int hops;
  const char* label;
  bool eol, critical;
  const char* want;
};
constexpr HopCase kHops[] = {
    {2, "Low-sec", false, false, "*2 LS"}, {0, "C3", true, false, "*1 C3 EOL"},
    {1, "High-sec", false, true, "*1 HS crit"}, {-4, "", true, true, "*1 EOL crit"},
    {5, "unknown (exit side)", false, false, "*5"}, {3, " Pochven ", false, false, "*3 PO"},
};

TEST(HopBookmarkName, HopsClassAndMarks) {
  for (const auto& c : kHops) EXPECT_EQ(hop_bookmark_name(c.hops, c.label, c.eol, c.critical), c.want) << c.want;
}

struct LabelCase {
  const char* label;
  const char* short_label;
  const char* inline_label;
};
constexpr LabelCase kLabels[] = {
    {"High-sec", "HS", "high-sec"},   {"Low-sec", "LS", "low-sec"},   {"Null-sec", "NS", "null-sec"},
    {"Pochven", "PO", "Pochven"},     {"unknown (exit side)", "", ""}, {"", "", ""},
    {"C3", "C3", "C3"},               {" Thera ", "Thera", " Thera "}, {" High-sec ", "HS", " High-sec "},
};

TEST(ClassLabels, ShortForBookmarksAndInlineForText) {
  for (const auto& c : kLabels) {
    EXPECT_EQ(short_class_label(c.label), c.short_label) << c.label;
    EXPECT_EQ(inline_class_label(c.label), c.inline_label) << c.label;
  }
}

struct SignatureCase {
  SignatureNaming signature;
  const char* label;
  int hops;
  bool eol, critical;
  const char* want;
};
const SignatureCase kSignatures[] = {
    {{"ABC-123", "Relic Site", ""}, "", 0, false, false, "ABC Relic"},
    {{"ABC-123", "Gas Site", "B274"}, "High-sec", 0, false, false, ".HS"},
    {{"ABC-123", "Wormhole", ""}, "", 0, false, false, "."},
    {{"ABC-123", "Wormhole", ""}, "Low-sec", 2, true, false, "*2 LS EOL"},
    {{"ABC123", "Data Site", ""}, "", 0, false, false, "ABC123 Data"},
    {{"XYZ-999", "", ""}, "", 0, false, false, "XYZ ?"},
    {{"XYZ-999", "Cosmic Anomaly", ""}, "", 0, false, false, "XYZ Cosmic Anomaly"},
    {{"QQQ-111", "Combat Site", ""}, "", 0, false, false, "QQQ Combat"},
    {{"QQQ-111", "Ore Site", ""}, "", 0, false, false, "QQQ Ore"},
    {{"QQQ-111", "gas site", ""}, "", 0, false, false, "QQQ gas site"},
};

TEST(DescribeSignature, WormholesByWayOutSitesByWord) {
  for (const auto& c : kSignatures)
    EXPECT_EQ(describe_signature(c.signature, c.label, c.hops, c.eol, c.critical), c.want) << c.want;
}

TEST(DescribeSignature, CutsLongNamesAtACharacterBoundary) {
  std::string ascii_group(150, 'g');
  EXPECT_EQ(describe_signature({"A-1", ascii_group, ""}, "", 0, false, false).size(), 100u);
  // "A " and then two-byte characters: byte 100 falls inside one, so it is dropped whole.
  std::string wide_group;
  for (int i = 0; i < 60; ++i) wide_group += "\xc3\xa9";
  std::string name = describe_signature({"A-1", wide_group, ""}, "", 0, false, false);
  EXPECT_EQ(name.size(), 100u);
  std::string odd = describe_signature({"AB-1", wide_group, ""}, "", 0, false, false);
  EXPECT_EQ(odd.size(), 99u);
  EXPECT_EQ(odd.substr(odd.size() - 2), "\xc3\xa9");
}

}  // namespace
}  // namespace brelvix::domain
