// The item-kinds bar and the hidden kinds as the preference holds them.
#include "app/industry/kinds_filter.hpp"

#include <fmt/format.h>

#include "app/industry/industry_page_prefs.hpp"
#include "core/settings.hpp"
#include "industry_page_fixture.hpp"

namespace brelvix::app {
namespace {

// Checks how items are sorted into kinds, how the bar shows those kinds, and which of them the
// stored preference hides. A test writes the preference first, load_hidden_kinds turns it into a
// set of labels, and that set goes to the bar or to kind_is_hidden. An item's kind follows from
// its category and group names, so the helper here sets just those two on an otherwise fixed item.
CostedItem of_kind(std::string category, std::string group = "") {
  CostedItem item = costed(1, "x", 1);
  item.category_name = std::move(category);
  item.group_name = std::move(group);
  return item;
}

std::string chip(std::string_view label, size_t count, bool ticked) {
  // The second literal needs the ~ delimiter because its text contains a bracket followed by a
  // quote, which would end a plain raw string early.
  return fmt::format(R"(<label title="{} item{}"><input type="hidden" name="all" value="{}"><input type="checkbox" )"
                     R"~(name="show" value="{}"{} onchange="this.form.requestSubmit()"> {}</label>)~",
                     count, count == 1 ? "" : "s", label, label, ticked ? " checked" : "", label);
}

// The group "Rig Armor" makes a module a rig, while the bare group "Rig" leaves it among the
// modules. Case matters too: "ship" is counted under Other and not with the two ships. Hidden
// kinds keep their chip and count and merely lose the tick.
TEST_F(IndustryPageTest, TheBarOffersTheKindsWithItemsInTheirOrderWithTheirCounts) {
  std::vector<CostedItem> items = {of_kind("Ship"), of_kind("Module", "Rig Armor"), of_kind("Charge"),
                                   of_kind("Module", "Rig"), of_kind("Ship"), of_kind("ship")};
  ASSERT_TRUE(core::pref_put("industry_hidden_kinds", json::array({"Rigs", 3, nullptr})));
  EXPECT_EQ(render_kinds_filter(items, "build", load_hidden_kinds()),
            R"(<form method="post" action="/industry/kinds" class="filterbar"><input type="hidden" name="tab" )"
            R"(value="build"><span class="muted small">Show:</span> )" +
                chip("Modules", 1, true) + chip("Rigs", 1, false) + chip("Ammo and charges", 1, true) +
                chip("Ships", 2, true) + chip("Other", 1, true) + "</form>");
  EXPECT_TRUE(render_kinds_filter({}, "make", {}).ends_with(R"(<span class="muted small">Show:</span> </form>)"));
}

TEST_F(IndustryPageTest, OnlyTheStringsOfAStoredArrayAreHidden) {
  struct Case {
    json stored;
    domain::TextSet hidden;
  };
  // Repeated labels collapse into one, and a label that matches no kind is kept. An object or a
  // bare string hides nothing, even when it contains a valid label.
  const Case cases[] = {
      {json::array({"Rigs", 3, nullptr}), {"Rigs"}},
      {json::array({"Rigs", "Rigs", "Nonsense"}), {"Rigs", "Nonsense"}},
      {json{{"Rigs", true}}, {}},
      {"Rigs", {}},
      {json::array(), {}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(core::pref_put("industry_hidden_kinds", c.stored));
    EXPECT_EQ(load_hidden_kinds(), c.hidden) << c.stored;
  }
  // The category is Module in both checks, so it is the group that decides whether hiding rigs
  // hides the item.
  CostedItem rig = of_kind("Module", "Rig Armor");
  EXPECT_TRUE(kind_is_hidden(rig, {"Rigs"}));
  EXPECT_FALSE(kind_is_hidden(of_kind("Module", "Armor"), {"Rigs"}));
}

}  // namespace
}  // namespace brelvix::app
