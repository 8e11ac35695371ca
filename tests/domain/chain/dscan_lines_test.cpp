// One saved d-scan's lines in the system panel.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "domain/chain/dscan_lines.hpp"

namespace brelvix::domain {
namespace {

// Type names classified as the universe would: group, category.
std::optional<DscanClass> classify(const DscanRow& row) {
  // Built on the first call and shared by later ones. The two probes sit in the Charge category,
  // so only their group tells what they are.
  static const std::map<std::string, DscanClass, std::less<>> known{
      {"Rifter", {"Frigate", "Ship"}},
      {"Loki", {"Strategic Cruiser", "Ship"}},
      {"Hobgoblin I", {"Combat Drone", "Drone"}},
      {"Astrahus", {"Citadel", "Structure"}},
      {"Core Scanner Probe", {"Scanner Probe", "Charge"}},
      {"Warp Disrupt Probe", {"Interdiction Probe", "Charge"}},
  };
  auto found = known.find(row.type_name);
  if (found == known.end()) return std::nullopt;
  return found->second;
}

// Takes the whole path from pasted text to HTML: parse the rows, sum them up with the classifier
// above, render. The age is passed in ready-made, so no clock is involved.
std::string item(std::string_view text) {
  return render_dscan_item(summarize_dscan(parse_dscan_text(text), classify), "5m ago");
}

TEST(DscanItem, ShipsLineByGroupWithOnGridThenTheExtraLine) {
  // 1,000 km counts as on grid, and a ship on grid turns the count "bad". The object's own name,
  // "A <b>", doesn't reach the page; only type and group names do.
  EXPECT_EQ(item("587\tA <b>\tRifter\t1,000 km\n"),
            "<li><span class=\"muted small\">5m ago · 1 object</span><br><b class=\"bad\">1 ship</b>, 1 on grid: "
            "1 Frigate (1 on grid)<br><span class=\"muted small\">1x Rifter</span></li>");
  // 20,000 km is off grid, and so is a ship with "-" for a distance, so the count is "warnc" and
  // the groups carry no bracket. With one ship each, Loki is listed before Rifter although it was
  // scanned second.
  EXPECT_EQ(item("587\tA\tRifter\t20,000 km\n29990\tB\tLoki\t-\n"),
            "<li><span class=\"muted small\">5m ago · 2 objects</span><br><b class=\"warnc\">2 ships</b>, 0 on grid: "
            "1 Frigate · 1 Strategic Cruiser<br><span class=\"muted small\">1x Loki, 1x Rifter</span></li>");
  // Drones are only counted, while structures and probes are listed by type.
  EXPECT_EQ(item("2454\tHob\tHobgoblin I\t10 km\n2454\tHob\tHobgoblin I\t10 km\n35832\tHome\tAstrahus\t5 AU\n"),
            "<li><span class=\"muted small\">5m ago · 3 objects</span><br><b class=\"good\">No ships.</b><br>"
            "<span class=\"small\">Structures: 1x Astrahus · 2 drones or fighters</span></li>");
  EXPECT_EQ(item("30013\tP\tCore Scanner Probe\t3 AU\n22778\tB\tWarp Disrupt Probe\t3 AU\n"
                 "35832\tHome\tAstrahus\t5 AU\n"),
            "<li><span class=\"muted small\">5m ago · 3 objects</span><br><b class=\"good\">No ships.</b><br>"
            "<span class=\"small\">Structures: 1x Astrahus · Probes: <b class=\"warnc\">1x Core Scanner Probe, "
            "1x Warp Disrupt Probe</b></span></li>");
  // Text that has no scan rows still renders, as zero objects, and the extra line is left out.
  EXPECT_EQ(item("this is no scan any more"),
            "<li><span class=\"muted small\">5m ago · 0 objects</span><br><b class=\"good\">No ships.</b></li>");
}

TEST(DscanItem, ShipGroupsTakeTheirPlural) {
  struct Case {
    const char* group;
    uint64_t ships;
    uint64_t near;
    const char* want;
  };
  // A group with no ship on grid gets no bracket. The plural adds an "s" from two ships on, except
  // where the name already ends in one: 2 Black Ops, 4 Logistics.
  constexpr Case kCases[] = {
      {"Strategic Cruiser", 2, 1, "2 Strategic Cruisers (1 on grid)"},
      {"Frigate", 1, 0, "1 Frigate"},
      {"Heavy Assault Cruiser", 3, 0, "3 Heavy Assault Cruisers"},
      {"Force Recon Ship", 2, 2, "2 Force Recon Ships (2 on grid)"},
      {"Black Ops", 2, 0, "2 Black Ops"},
      {"Logistics", 4, 0, "4 Logistics"},
      {"Industrial", 5, 0, "5 Industrials"},
  };
  for (const Case& c : kCases) {
    // Filled by hand to skip parsing and classifying. The totals must be set along with the group,
    // since the line opens with them and a summary with zero ships would have no groups to show.
    DscanSummary summary;
    summary.ship_groups[c.group] = {c.ships, c.near};
    summary.ships = c.ships;
    summary.ships_near = c.near;
    std::string html = render_dscan_item(summary, "5m ago");
    // The text around the group pins both of its ends, so a stray "s" in "1 Frigates" or a missing
    // bracket fails instead of matching as a part.
    EXPECT_NE(html.find(fmt::format(" on grid: {}<br>", c.want)), std::string::npos) << c.group << ": " << html;
  }
}

}  // namespace
}  // namespace brelvix::domain
