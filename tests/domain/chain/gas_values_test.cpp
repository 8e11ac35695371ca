// Gas sites among the signatures, what each is worth at the hub, and the chip.
#include <gtest/gtest.h>

#include "domain/chain/gas_values.hpp"

namespace brelvix::domain {
namespace {

// The id is the same for each signature, as collecting looks at the group and the name.
Signature signature(std::string grp, std::string name, bool missing = false) {
  Signature made;
  made.sig_id = "ABC-123";
  made.grp = std::move(grp);
  made.name = std::move(name);
  made.missing = missing;
  return made;
}

TEST(CollectGasSiteNames, AGroupHoldingGasWithANameMissingOnesIncluded) {
  // Three of the five fall away or stay by one detail each: the data site goes despite its gas
  // name, "gas site" goes for its small letters, and the site without a name goes because there is
  // nothing to look up. The one marked missing stays.
  std::vector<Signature> signatures{signature("Gas Site", "Barren Perimeter Reservoir"),
                                    signature("Data Site", "Barren Perimeter Reservoir"), signature("gas site", "x"),
                                    signature("Gas Site", ""), signature("Gas Site", "Token Perimeter Reservoir", true)};
  EXPECT_EQ(collect_gas_site_names(signatures),
            (std::vector<std::string>{"Barren Perimeter Reservoir", "Token Perimeter Reservoir"}));
}

TEST(GasSiteValues, PricedRowsCountEveryRowIsListedAndALaterSiteOfANameWins) {
  std::vector<GasSiteInfo> sites{
      {"Barren", {{3000, "Fullerite-C50"}, {1500, "Fullerite-C320"}}},
      {"Unpriced", {{100, "Fullerite-C320"}, {5, "Nothing Known"}}},
      {"Token", {{10, "Fullerite-C50"}}},
      {"Token", {{20, "Fullerite-C50"}}},
  };
  auto type_id = [](std::string_view gas) -> std::optional<int64_t> {
    if (gas == "Fullerite-C50") return 30370;
    if (gas == "Fullerite-C320") return 30377;
    return std::nullopt;
  };
  std::unordered_map<int64_t, double> prices{{30370, 2.5}};
  GasChips chips = gas_site_values(sites, type_id, prices, "Jita");
  ASSERT_EQ(chips.size(), 2u) << "a site whose rows are all unpriced gets no chip";
  EXPECT_DOUBLE_EQ(chips.at("Barren").value, 7500);
  EXPECT_EQ(chips.at("Barren").title,
            "3,000 Fullerite-C50, 1,500 Fullerite-C320 at Jita's lowest ask (EVE University wiki)");
  EXPECT_DOUBLE_EQ(chips.at("Token").value, 50);
  // The title goes into an HTML attribute, so the apostrophe in "Jita's" is escaped here, while
  // the title stored in the chip stays plain.
  EXPECT_EQ(render_gas_chip(chips.at("Barren")),
            " <span class=\"chip\" title=\"3,000 Fullerite-C50, 1,500 Fullerite-C320 at Jita&#39;s lowest ask "
            "(EVE University wiki)\">≈ 7.50K gas</span>");
}

}  // namespace
}  // namespace brelvix::domain
