// The site configuration's rules: the confirmed support name, invite links and the choice
// of the pilot whose client opens the support character's info.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "domain/support/site_config.hpp"

namespace brelvix::domain {
namespace {

const SupportCharacter SUPPORT{"Support Pilot", 2112000001};

// The id and the name must both match the configured character. A right name for id 5 is refused,
// and so is a blank name for the right id.
TEST(ResolveSupportName, ShowsOnlyANameThatEsiConfirmedForTheId) {
  struct Case {
    const char* what;
    std::optional<int64_t> id;
    std::optional<std::string_view> name;
    bool shown;
  };
  const Case cases[] = {
      {"same name, other case and blanks", SUPPORT.character_id, "support pilot ", true},
      {"another name", SUPPORT.character_id, "Someone Else", false},
      {"confirmation for another id", 5, "Support Pilot", false},
      {"no confirmation", std::nullopt, std::nullopt, false},
      {"blank confirmed name", SUPPORT.character_id, "  ", false},
  };
  for (const auto& c : cases) EXPECT_EQ(resolve_support_name(SUPPORT, c.id, c.name).has_value(), c.shown) << c.what;
  // The spelling shown is the configured one, not the one ESI sent.
  EXPECT_EQ(resolve_support_name(SUPPORT, SUPPORT.character_id, "SUPPORT PILOT")->name, "Support Pilot");
  // Without a configured character there is nothing to confirm, whatever id and name arrive.
  EXPECT_FALSE(resolve_support_name(std::nullopt, 1, "x"));
}

TEST(CommunityInviteLink, AcceptsOnlyDiscordInvites) {
  struct Case {
    std::string text;
    std::optional<std::string> want;
  };
  // The code after the host takes 1 to 32 letters, digits or hyphens: 32 pass, 33 don't, and an
  // underscore or a quote refuses the whole link. Outer blanks are trimmed, but the scheme and
  // host must be in lower case.
  const Case cases[] = {
      {"https://discord.com/invite/abc-DEF9", "https://discord.com/invite/abc-DEF9"},
      {"  https://discord.gg/abc-DEF9 ", "https://discord.gg/abc-DEF9"},
      {"https://discord.gg/" + std::string(32, 'a'), "https://discord.gg/" + std::string(32, 'a')},
      {"https://discord.gg/" + std::string(33, 'a'), std::nullopt},
      {"https://discord.gg/abc_def", std::nullopt},
      {"https://discord.gg/", std::nullopt},
      {"HTTPS://DISCORD.GG/abc", std::nullopt},
      {"https://example.com/invite/abc", std::nullopt},
      {"https://discord.gg/abc\"x", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(community_invite_link(c.text), c.want) << c.text;
}

TEST(ReadSiteConfig, ReadsTheSupportCharacterAndTheLink) {
  auto site = read_site_config({{"support", {{"name", "Support Pilot"}, {"character_id", 2112000001}}},
                                {"community_invite_link", "https://discord.gg/brelvix"}});
  EXPECT_EQ(site.support, SUPPORT);
  EXPECT_EQ(site.community_link, "https://discord.gg/brelvix");
  // A fractional id and a number as link are read as absent, without an exception; the name "X"
  // alone doesn't make a support character.
  auto loose = read_site_config({{"support", {{"name", "X"}, {"character_id", 1.5}}}, {"community_invite_link", 3}});
  EXPECT_FALSE(loose.support);
  EXPECT_FALSE(loose.community_link);
}

TEST(CarrySupportNameCheck, CopiesTheConfirmationWithNullsForGaps) {
  nlohmann::json next = {{"at", 1}};
  carry_support_name_check(true, {{"esi_id", 7}, {"esi_name", "A"}}, next);
  // The missing esi_at becomes an explicit null, so the three keys are present after a copy, and
  // "at" keeps its value.
  EXPECT_EQ(next, (nlohmann::json{{"at", 1}, {"esi_id", 7}, {"esi_name", "A"}, {"esi_at", nullptr}}));
  nlohmann::json untouched = {{"at", 1}};
  carry_support_name_check(false, {{"esi_id", 7}}, untouched);
  // With false not even nulls are added.
  EXPECT_EQ(untouched, (nlohmann::json{{"at", 1}}));
}

TEST(OrderPilotsForDonation, PrefersMainPilotsThatCanOpenWindows) {
  using Kind = DonationChoice::Kind;
  const std::vector<DonationCandidate> both = {{"Alt", false, true}, {"Main", true, false}};
  // The result's index points into the candidates, not into the name list. Alt wins with 0
  // although Main is named first, because only Alt has the second flag, the one for opening
  // windows. Names match without regard to case and outer blanks.
  EXPECT_EQ(order_pilots_for_donation(both, {" main ", "ALT"}), (DonationChoice{Kind::Use, 0}));
  const std::vector<DonationCandidate> neither = {{"Alt", false, false}, {"Main", true, false}};
  // When no candidate can open a window, the choice still points at one, here Main at index 1, so
  // that the missing permission can be tied to a pilot.
  EXPECT_EQ(order_pilots_for_donation(neither, {"Main", "Alt"}), (DonationChoice{Kind::NoPermission, 1}));
  // No listed name belongs to a candidate, so the index 0 means nothing here and the kind must be
  // read first.
  EXPECT_EQ(order_pilots_for_donation(both, {"Nobody"}), (DonationChoice{Kind::Nobody, 0}));
}

}  // namespace
}  // namespace brelvix::domain
