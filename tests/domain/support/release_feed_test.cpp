// The pure trust rules of the updater: origins, versions, the feed and the .sha256 file.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "domain/support/release_feed.hpp"
#include "domain/support/release_origin.hpp"
#include "domain/support/release_version.hpp"

namespace brelvix::domain {
namespace {

struct OriginCase {
  const char* url;
  // The address to compare with; the two sides aren't interchangeable when their schemes differ.
  const char* reference;
  bool trusted;
};
constexpr OriginCase kOriginCases[] = {
    {"https://Example.COM/latest.json", "https://example.com/x", true},
    {"HTTPS://example.com/latest.json", "HTTPS://example.com/latest.json", false},
    {"https://example.com", "https://example.com", true},
    {"https:///latest.json", "https:///latest.json", false},
    {"https://user@example.com/x", "https://user@example.com/x", false},
    {"https://example.com/x", "https://example.org/x", false},
    {"http://localhost:8080/feed", "http://localhost:8080/feed", true},
    {"http://127.0.0.1:8080/feed", "http://127.0.0.1:8080/other", true},
    {"http://localhost/feed", "http://localhost/feed", false},
    {"http://LOCALHOST:8080/feed", "http://LOCALHOST:8080/feed", false},
    {"http://example.com:8080/feed", "http://example.com:8080/feed", false},
    {"http://127.0.0.1:8080/a", "http://127.0.0.1:8081/a", false},
    {"https://127.0.0.1:8080/zip", "http://127.0.0.1:8080/feed", true},
    {"http://127.0.0.1:8080/zip", "https://127.0.0.1:8080/feed", false},
    {"ftp://example.com/x", "ftp://example.com/x", false},
    {"example.com/x", "example.com/x", false},
};

TEST(SameTrustedOrigin, JudgesSchemeAndAuthority) {
  for (const auto& c : kOriginCases) EXPECT_EQ(same_trusted_origin(c.url, c.reference), c.trusted) << c.url << " vs " << c.reference;
}

TEST(SplitUrlOrigin, EndsTheAuthorityAtPathQueryOrFragment) {
  // There is no path here, so the question mark has to end the authority; the port stays part of
  // it.
  auto origin = split_url_origin("https://a.b:1?x#y");
  ASSERT_TRUE(origin);
  EXPECT_EQ(origin->scheme, "https");
  EXPECT_EQ(origin->authority, "a.b:1");
  // An empty scheme still splits; refusing it is left to the origin check.
  EXPECT_EQ(split_url_origin("://host")->scheme, "");
}

struct VersionCase {
  const char* text;
  std::optional<Version> want;
};
// Spaces and leading v's of either case are dropped, a suffix from "-" or "+" is cut off, and
// missing parts count as 0. Parts after the third aren't read at all, so "1.2.3.x" passes while
// "1.x" fails. "-1" has nothing left before its suffix. 18446744073709551615 is the largest
// uint64_t, and one more is refused instead of wrapping to 0.
const VersionCase kVersionCases[] = {
    {"v1.2.3-beta+7", Version{1, 2, 3}},
    {"  V2 ", Version{2, 0, 0}},
    {"vV2", Version{2, 0, 0}},
    {"1.2.3.4", Version{1, 2, 3}},
    {"1.2.3.x", Version{1, 2, 3}},
    {"18446744073709551615", Version{UINT64_MAX, 0, 0}},
    {"1..2", std::nullopt},
    {"1.", std::nullopt},
    {".1", std::nullopt},
    {"1.x", std::nullopt},
    {"v", std::nullopt},
    {"", std::nullopt},
    {"-1", std::nullopt},
    {"+1", std::nullopt},
    {"18446744073709551616", std::nullopt},
};

TEST(ParseVersion, ReadsTagsAndRefusesTheRest) {
  for (const auto& c : kVersionCases) EXPECT_EQ(parse_version(c.text), c.want) << '"' << c.text << '"';
}

TEST(IsNewerVersion, NeedsBothToParseAndAStrictlyGreaterCandidate) {
  EXPECT_FALSE(is_newer_version("0.7.5", "0.7.5"));
  EXPECT_TRUE(is_newer_version("0.7.5", "0.8"));
  // Parts compare as numbers: 10 is above 5, though as text "10" would sort before "5".
  EXPECT_TRUE(is_newer_version("0.7.5", "0.7.10"));
  EXPECT_FALSE(is_newer_version("0.7.5", "0.7.4"));
  EXPECT_FALSE(is_newer_version("0.7.5", "next"));
  EXPECT_FALSE(is_newer_version("current", "9.9.9"));
}

// The tag and the version in the file names are given apart, so that a case can make them
// disagree.
nlohmann::json feed(const char* tag, const char* version_in_names) {
  std::string zip = std::string("Brelvix-") + version_in_names + ".zip";
  // nlohmann::json turns a brace list into an object if each element is a pair starting with a
  // string, and into an array otherwise; that makes assets an array of two objects.
  return {{"tag_name", tag},
          {"body", "Fixes"},
          {"signature", "ab"},
          {"assets",
           {{{"name", zip}, {"browser_download_url", "https://h/" + zip}},
            {{"name", zip + ".sha256"}, {"browser_download_url", "https://h/" + zip + ".sha256"}}}}};
}

TEST(ParseReleaseFeed, OffersANewerPublishedReleaseWithBothFiles) {
  // The tag has two parts but the files are looked up under the full "1.4.0", which is also the
  // version reported.
  auto release = parse_release_feed(feed("v1.4", "1.4.0"), "0.7.5");
  ASSERT_TRUE(release);
  EXPECT_EQ(*release, (Release{"1.4.0", "Fixes", "https://h/Brelvix-1.4.0.zip", "https://h/Brelvix-1.4.0.zip.sha256", "ab"}));
}

TEST(ParseReleaseFeed, RefusesWhatIsNotANewerPublishedReleaseWithBothFiles) {
  struct Case {
    const char* what;
    nlohmann::json feed;
  };
  // The feed is taken by value, so each case changes its own copy and base stays acceptable for
  // the next.
  auto with = [](nlohmann::json f, const char* key, nlohmann::json value) {
    f[key] = std::move(value);
    return f;
  };
  auto base = feed("v1.4", "1.4.0");
  auto one_file = base;
  // Index 1 is the .sha256 entry.
  one_file["assets"].erase(1);
  // Each case departs from an accepted feed in one respect, so the refusal can be put down to it.
  // For the old versions the file names match the tag, which leaves the version comparison as the
  // only reason.
  const Case cases[] = {
      {"same version", feed("v0.7.5", "0.7.5")},
      {"older version", feed("0.7.4", "0.7.4")},
      {"short name in assets", feed("v1.4", "1.4")},
      {"draft", with(base, "draft", true)},
      {"prerelease", with(base, "prerelease", true)},
      {"tag not a string", with(base, "tag_name", 2)},
      {"tag not a version", with(base, "tag_name", "latest")},
      {"assets not an array", with(base, "assets", "x")},
      {"hash file missing", one_file},
  };
  for (const auto& c : cases) EXPECT_FALSE(parse_release_feed(c.feed, "0.7.5")) << c.what;
  // The feed is good here; an unreadable current version alone is enough to offer nothing.
  EXPECT_FALSE(parse_release_feed(base, "not a version"));
  EXPECT_FALSE(parse_release_feed(nlohmann::json::array(), "0.7.5"));
}

TEST(ParseReleaseFeed, ReadsLooseMembersLeniently) {
  auto f = feed("v1.4", "1.4.0");
  // Only a JSON true marks a draft or prerelease; the string "true" and the number 1 don't hold a
  // release back.
  f["draft"] = "true";
  f["prerelease"] = 1;
  // Notes of the wrong type and a missing signature both become empty strings, and the release is
  // still offered.
  f["body"] = 5;
  f.erase("signature");
  auto release = parse_release_feed(f, "0.7.5");
  ASSERT_TRUE(release);
  EXPECT_EQ(release->notes, "");
  EXPECT_EQ(release->signature, "");
}

TEST(FindReleaseAssetUrl, PassesOverAnEntryWithoutAnAddress) {
  // The first a.zip has a number for its address, so the search goes on past it to the later entry
  // of the same name. "A.zip" in between is no match, as names compare by case.
  nlohmann::json f = {{"assets",
                       {{{"name", "a.zip"}, {"browser_download_url", 1}},
                        {{"name", "A.zip"}, {"browser_download_url", "https://h/upper"}},
                        {{"name", "a.zip"}, {"browser_download_url", "https://h/second"}}}}};
  EXPECT_EQ(find_release_asset_url(f, "a.zip"), "https://h/second");
  EXPECT_EQ(find_release_asset_url(f, "b.zip"), std::nullopt);
}

TEST(FindSha256Hex, TakesTheFirst64HexDigitWord) {
  std::string upper(64, 'A');
  std::string lower(64, 'a');
  struct Case {
    std::string text;
    std::optional<std::string> want;
  };
  // Whole words count: 65 digits aren't cut to 64 but passed over for the next word, and a single
  // g spoils a word. The no-break space U+00A0 and the em space U+2003 part words as well. The
  // result is in lower case, so it can be compared directly with a digest written that way.
  const Case cases[] = {
      {upper + "  Brelvix-1.4.0.zip\n", lower},
      {lower, lower},
      {std::string(65, 'a') + " " + std::string(64, 'b'), std::string(64, 'b')},
      {"Brelvix-1.4.0.zip", std::nullopt},
      {std::string(63, 'a') + "g", std::nullopt},
      {"\xC2\xA0" + lower + "\xE2\x80\x83x", lower},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(find_sha256_hex(c.text), c.want) << c.text;
}

}  // namespace
}  // namespace brelvix::domain
