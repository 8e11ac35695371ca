// The label bar's colours and the flow of its texts.
#include <gtest/gtest.h>

#include <cmath>

#include "domain/previews/preview_painting.hpp"

namespace brelvix::domain {
namespace {

struct SecurityCase {
  // nullopt is an unknown security and gets the neutral text colour; NaN is a value and falls into
  // the lowest band.
  std::optional<double> security;
  base::Rgb want;
};
// 0.45 already counts as 0.5 and is green. Small positive values stay amber: plain rounding to one
// decimal would turn 0.0337 into 0.0 and paint it red. Zero and below are red.
const SecurityCase kSecurities[] = {
    {0.45, 0x49d19c}, {0.5, 0x49d19c}, {1.0, 0x49d19c}, {0.3, 0xf0a93a}, {0.05, 0xf0a93a},
    {0.04, 0xf0a93a}, {0.0337, 0xf0a93a}, {0.0, 0xef6157}, {-0.04, 0xef6157}, {-0.3, 0xef6157},
    {std::nan(""), 0xef6157}, {std::nullopt, 0xdbe5ee},
};

TEST(PreviewPainting, TheSystemIsColouredByItsRoundedSecurity) {
  for (const auto& c : kSecurities) {
    EXPECT_EQ(preview_security_colour(c.security), c.want) << (c.security ? std::to_string(*c.security) : "none");
  }
}

TEST(PreviewPainting, HexColoursReadPairByPair) {
  EXPECT_EQ(rgb_from_hex("#ff3df2"), 0xff3df2u);
  EXPECT_EQ(rgb_from_hex("#a6ff00"), 0xa6ff00u);
  // An unreadable pair reads as 00 and leaves the other two intact; a missing pair, as in the next
  // case, does the same.
  EXPECT_EQ(rgb_from_hex("#zz3df2"), 0x003df2u);
  EXPECT_EQ(rgb_from_hex("#ff3d"), 0xff3d00u);
}

// Every character is 10 px wide, bold or not.
int32_t ten_per_char(std::string_view text, bool) { return static_cast<int32_t>(text.size()) * 10; }

TEST(PreviewPainting, AnActiveCellIsFilledInTheActiveColourWithDarkTexts) {
  base::ScreenPicture picture;
  PreviewLabel label{0.9, "Jita", "Rifter", ""};
  paint_preview_cell(picture, {{0, 0, 300, 189}, true, 0xff3df2, "Jane", label, false}, ten_per_char);
  ASSERT_EQ(picture.fills.size(), 1u);
  EXPECT_EQ(picture.fills[0].rect, (base::ScreenRect{0, 0, 300, 189}));
  EXPECT_EQ(picture.fills[0].colour, 0xff3df2u);
  // Name, system and ship; the empty notice adds no text.
  ASSERT_EQ(picture.texts.size(), 3u);
  EXPECT_EQ(picture.texts[0].text, "\u25B6 Jane");
  EXPECT_TRUE(picture.texts[0].bold);
  // The dark colour replaces the security colour too: 0.9 would be green on an inactive cell.
  for (const auto& text : picture.texts) EXPECT_EQ(text.colour, 0x06131bu) << text.text;
  // The name starts 8 px in and its box ends 7 px before the right edge; the bottom at 21 is where
  // the picture area begins.
  EXPECT_EQ(picture.texts[0].box, (base::ScreenRect{8, 3, 293, 21}));
}

TEST(PreviewPainting, AnInactiveCellHasAOnePixelFrameAndColouredTexts) {
  base::ScreenPicture picture;
  PreviewLabel label{0.3, "Amamake", "", "queue empty"};
  paint_preview_cell(picture, {{0, 191, 300, 436}, false, 0xff3df2, "Bob", label, true}, ten_per_char);
  ASSERT_EQ(picture.fills.size(), 2u);
  EXPECT_EQ(picture.fills[0].colour, 0x23344au);
  // The first fill covers the whole cell in the frame colour and the second is inset by 1 px on
  // each side, so the order of the two is what leaves a frame visible.
  EXPECT_EQ(picture.fills[1].rect, (base::ScreenRect{1, 192, 299, 435}));
  EXPECT_EQ(picture.fills[1].colour, 0x0a1018u);
  ASSERT_EQ(picture.texts.size(), 4u);
  EXPECT_EQ(picture.texts[0].colour, 0xdbe5eeu);
  EXPECT_EQ(picture.texts[1].colour, 0xf0a93au);
  // No ship: the notice follows the system 8 px after it.
  EXPECT_EQ(picture.texts[1].box.left, 8 + 30 + 8);
  EXPECT_EQ(picture.texts[2].text, "queue empty");
  EXPECT_EQ(picture.texts[2].box.left, 46 + 70 + 8);
  EXPECT_EQ(picture.texts[2].colour, 0xf0a93au);
  EXPECT_EQ(picture.texts[3].text, "Minimised: click to restore");
  EXPECT_TRUE(picture.texts[3].centred);
  // This is the area preview_thumbnail_rect gives for the cell: 191 + 21 = 212 at the top and 436
  // - 3 = 433 at the bottom.
  EXPECT_EQ(picture.texts[3].box, (base::ScreenRect{3, 212, 297, 433}));
  EXPECT_EQ(picture.texts[3].colour, 0x6f8295u);
}

TEST(PreviewPainting, ALongNameLeavesNoRoomForTheRest) {
  base::ScreenPicture picture;
  paint_preview_cell(picture, {{0, 0, 160, 111}, false, 0, "A very long pilot name indeed", {0.5, "Jita", "Rifter", ""}, false},
                     ten_per_char);
  // The name needs 290 px and has 145, from 8 to 153, so system and ship are left out instead of
  // being drawn over it.
  ASSERT_EQ(picture.texts.size(), 1u);
  EXPECT_EQ(picture.texts[0].box.right, 153) << "cut 7 px from the right edge";
}

TEST(PreviewPainting, LabelsCompareByTextsAndSecurity) {
  EXPECT_TRUE(same_preview_label({0.5, "Jita", "", ""}, {0.5, "Jita", "", ""}));
  EXPECT_FALSE(same_preview_label({0.5, "Jita", "", ""}, {std::nullopt, "Jita", "", ""}));
  // NaN is unequal to itself, so a label with such a security counts as changed at each
  // comparison.
  EXPECT_FALSE(same_preview_label({std::nan(""), "Jita", "", ""}, {std::nan(""), "Jita", "", ""}));
  EXPECT_FALSE(same_preview_label({0.5, "Jita", "", ""}, {0.5, "Jita", "Rifter", ""}));
}

}  // namespace
}  // namespace brelvix::domain
