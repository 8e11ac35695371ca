// Preview sizes, strip offsets, the line-up grid, free slots, what the strip shows, the
// player's reordering and the client order.
#include <gtest/gtest.h>

#include <algorithm>

#include "domain/previews/preview_layout.hpp"

namespace brelvix::domain {
namespace {

TEST(PreviewLayout, KeysAndNames) {
  EXPECT_EQ(preview_client_key("Alpha", 4242), "Alpha");
  // Without a name the number makes the key, so several clients at character select don't share
  // one.
  EXPECT_EQ(preview_client_key("", 4242), "client 4242");
  EXPECT_EQ(preview_display_name(""), "Character select");
  EXPECT_EQ(preview_display_name("Alpha"), "Alpha");
}

struct SizeCase {
  int64_t width;
  uint32_t client_width, client_height;
  ScreenSize want;
};
// The picture is 6 px narrower than the window and the height adds 24 px: 294 * 1080 / 1920 =
// 165.4, rounded to 165, plus 24 is 189. For 1024x768 it is 220.5, rounded up to 221, giving 245.
// A zero client side falls back on 16:9, widths are clamped to 160..640 first, and a height too
// large for int32 stops at 2147483647.
constexpr SizeCase kSizes[] = {
    {300, 1920, 1080, {300, 189}}, {300, 1024, 768, {300, 245}}, {300, 0, 0, {300, 189}},
    {300, 1920, 0, {300, 189}},    {100, 1920, 1080, {160, 111}}, {1000, 1920, 1080, {640, 381}},
    {640, 1, 4000000000u, {640, 2147483647}},
};

TEST(PreviewLayout, TheHeightFollowsTheClientsAspect) {
  for (const auto& c : kSizes) {
    EXPECT_EQ(preview_window_size(c.width, c.client_width, c.client_height), c.want)
        << c.width << " over " << c.client_width << "x" << c.client_height;
  }
  // The margins are 3 px left, right and below and 21 px above for the label bar, which are the 6
  // and 24 px of the size calculation.
  EXPECT_EQ(preview_thumbnail_rect({0, 191}, {300, 245}), (ScreenRect{3, 212, 297, 433}));
}

TEST(PreviewLayout, StripCellsFollowEachOtherOneGapApart) {
  std::vector<ScreenSize> cells{{300, 189}, {300, 245}};
  StripOffsets down = preview_strip_offsets(cells, "down", 2);
  EXPECT_EQ(down.offsets, (std::vector<ScreenPoint>{{0, 0}, {0, 191}}));
  // The width is that of the widest cell and the height 189 + 2 + 245; no gap follows the last
  // cell.
  EXPECT_EQ(down.size, (ScreenSize{300, 436}));
  StripOffsets right = preview_strip_offsets(cells, "right", 2);
  EXPECT_EQ(right.offsets, (std::vector<ScreenPoint>{{0, 0}, {302, 0}}));
  EXPECT_EQ(right.size, (ScreenSize{602, 245}));
  EXPECT_EQ(preview_strip_offsets(cells, "Down", 2).size, (ScreenSize{602, 245})) << "only exactly down runs down";
  // An empty strip must not come out with a negative size from a gap that was never there.
  EXPECT_EQ(preview_strip_offsets({}, "down", 2).size, (ScreenSize{0, 0}));
}

TEST(PreviewLayout, LiningUpFillsRowsFromTheTopLeft) {
  // Each column takes 300 + 8 px, so six fit in 1920: the sixth starts at 8 + 5 * 308 = 1548, and
  // the seventh preview wraps to the next row at 8 + 189 + 8 = 205.
  auto grid = preview_strip_layout(7, {0, 0, 1920, 1040}, 300, 189, 8);
  ASSERT_EQ(grid.size(), 7u);
  EXPECT_EQ(grid[0], (ScreenPoint{8, 8}));
  EXPECT_EQ(grid[5], (ScreenPoint{1548, 8}));
  EXPECT_EQ(grid[6], (ScreenPoint{8, 205}));
  auto narrow = preview_strip_layout(2, {100, 0, 200, 1040}, 300, 189, 8);
  // The area is only 100 px wide, less than one preview; a column count of zero would leave
  // nowhere to put them.
  EXPECT_EQ(narrow[1], (ScreenPoint{108, 205})) << "one column at least";
}

TEST(PreviewLayout, AFreeSlotIsTheFirstThatOverlapsNoOtherPreview) {
  ScreenRect work{0, 0, 1920, 1040};
  // The search starts at the top right: 1920 - 8 - 300 = 1612.
  EXPECT_EQ(preview_free_slot(work, 300, 189, {}, 8), (ScreenPoint{1612, 8}));
  EXPECT_EQ(preview_free_slot(work, 300, 189, {{1612, 8, 1912, 197}}, 8), (ScreenPoint{1612, 205}));
  EXPECT_EQ(preview_free_slot(work, 300, 189, {{1612, 197, 1912, 400}}, 8), (ScreenPoint{1612, 8}))
      << "touching the top edge is no overlap";
  // A full column goes on to the next one leftwards.
  std::vector<ScreenRect> column{{1605, 0, 1920, 1040}};
  // The next column is 308 px further left and ends at 1604, just short of the occupied 1605.
  EXPECT_EQ(preview_free_slot(work, 300, 189, column, 8), (ScreenPoint{1304, 8}));
  // The first slot may stick out on the left of a narrow area: 200 - 8 - 300 = -108. The small
  // preview overlaps it, and with no other slot free it is used all the same.
  EXPECT_EQ(preview_free_slot({0, 0, 200, 1040}, 300, 189, {{0, 0, 10, 10}}, 8), (ScreenPoint{-108, 8}));
  EXPECT_EQ(preview_free_slot({0, 0, 1920, 1040}, 300, 189, {{0, 0, 1920, 1040}}, 8), (ScreenPoint{1612, 8}))
      << "a crowded screen stacks on the first slot";
}

struct VisibleCase {
  std::optional<std::string> foreground;
  const char* active_client;
  std::vector<std::string> hidden;
  std::vector<std::string> want;
};

TEST(PreviewLayout, TheStripShowsTheForegroundClientAsAsked) {
  const std::vector<std::string> keys{"A", "B", "C"};
  // Hidden clients are left out in each mode, so "last" doesn't bring a hidden foreground client
  // back. A foreground that is absent or not among the keys changes nothing.
  const VisibleCase cases[] = {
      {"B", "stay", {}, {"A", "B", "C"}}, {"B", "hide", {}, {"A", "C"}},     {"B", "last", {}, {"A", "C", "B"}},
      {"B", "stay", {"B"}, {"A", "C"}},   {"B", "hide", {"B"}, {"A", "C"}},  {"B", "last", {"B"}, {"A", "C"}},
      {std::nullopt, "last", {}, {"A", "B", "C"}}, {"Z", "hide", {}, {"A", "B", "C"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(preview_visible_set(keys, c.foreground, c.active_client, c.hidden), c.want)
        << c.foreground.value_or("none") << " " << c.active_client;
  }
}

TEST(PreviewLayout, ReorderingSwapsTheWantedNamesIntoTheirPlaces) {
  const std::vector<std::string> current{"A", "B", "C", "D"};
  // B and C held the second and third places, and these two places are refilled in the wanted
  // order; A and D don't move.
  EXPECT_EQ(preview_reorder(current, {"C", "B"}), (std::vector<std::string>{"A", "C", "B", "D"}));
  // The unknown X and the second C are skipped and take no place.
  EXPECT_EQ(preview_reorder(current, {"C", "X", "B", "C"}), (std::vector<std::string>{"A", "C", "B", "D"}));
  EXPECT_EQ(preview_reorder(current, {}), current);
}

TEST(PreviewLayout, ClientsSortByTheOrderThenNameThenProcess) {
  OrderPositions positions = order_positions_of({"B", "A"});
  struct Client {
    std::string name;
    int32_t pid;
  };
  std::vector<Client> clients{{"", 1}, {"Z", 5}, {"A", 9}, {"B", 7}, {"A", 3}};
  // std::ranges::sort isn't stable, so the process number in the entry is what fixes the order of
  // the two clients named A.
  std::ranges::sort(clients, [&](const Client& a, const Client& b) {
    return previews_label_entry(a.name, a.pid, positions) < previews_label_entry(b.name, b.pid, positions);
  });
  std::vector<std::string> order;
  for (const auto& c : clients) order.push_back(c.name + "/" + std::to_string(c.pid));
  // Listed names come first in list order, then unlisted ones, and the client without a name comes
  // last even though its process number is the lowest.
  EXPECT_EQ(order, (std::vector<std::string>{"B/7", "A/3", "A/9", "Z/5", "/1"}));
  EXPECT_EQ(order_positions_of({"A", "B", "A"}).at("A"), 2u) << "a name listed twice keeps the later place";
  // Lower-casing here goes beyond ASCII, unlike the folding in find_client_by_pilot_name.
  EXPECT_EQ(previews_label_entry("ÉVE", 0, {}).lower_name, "éve");
}

}  // namespace
}  // namespace brelvix::domain
