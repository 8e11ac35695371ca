// The kind of a tracked change of system and the link a wormhole jump makes or refreshes.
#include "domain/chain/tracked_jumps.hpp"

#include <gtest/gtest.h>

#include "domain/chain/map_fixture.hpp"

namespace brelvix::domain {
namespace {

using testing::add_gate_line;
using testing::add_system;

// High-sec 1..5 in a line of gates; C3 10, abyssal 20, Pochven 25.
StarMap jump_map() {
  // Systems 10, 20 and 25 have no gates, so no walk reaches them, and jumps to or from them are
  // judged by kind of space, time gap and docking.
  StarMap map;
  for (int64_t id = 1; id <= 5; ++id) add_system(map, id, 0.9);
  add_gate_line(map, 1, 5);
  add_system(map, 10, -1, 3);
  add_system(map, 20, -1, 19);
  add_system(map, 25, 0.5, 25);
  return map;
}

struct JumpCase {
  const char* what;
  int64_t from, to;
  double gap;
  bool docked;
  std::optional<std::string_view> want;
};
// Up to two gates make a gate jump, and for neighbours neither a 40 s gap nor docking changes
// that. Further apart, docking on arrival gives skip. A wormhole jump still counts at 30 s but not
// at 31 s. Without wormhole space at either end, a jump too far for gates is only unconfirmed. No
// value at all means the system didn't change.
const JumpCase kJumps[] = {
    {"same system", 1, 1, 5, false, std::nullopt},
    {"C3 to high-sec 8 s after", 10, 1, 8, false, "wormhole"},
    {"high-sec into C3", 1, 10, 30, false, "wormhole"},
    {"adjacent high-sec 40 s apart", 1, 2, 40, false, "gate"},
    {"adjacent, docked on arrival", 1, 2, 5, true, "gate"},
    {"two gates within 30 s", 1, 3, 30, false, "gate"},
    {"three gates", 1, 4, 10, false, "unconfirmed"},
    {"three gates, docked on arrival", 1, 4, 10, true, "skip"},
    {"C3 to high-sec docked", 10, 1, 8, true, "skip"},
    {"C3 to high-sec 31 s after", 10, 1, 31, false, "skip"},
    {"into abyssal space", 1, 20, 5, false, "skip"},
    {"out of abyssal space", 20, 1, 5, false, "skip"},
    {"Pochven is known space", 25, 1, 5, false, "unconfirmed"},
    {"unknown system", 1, 99, 5, false, "skip"},
};

TEST(ClassifyJump, KindsByGatesSpaceGapAndDocking) {
  StarMap map = jump_map();
  for (const auto& c : kJumps) {
    LocationSample from{1000, c.from, 587, false};
    LocationSample to{1000 + c.gap, c.to, 587, c.docked};
    EXPECT_EQ(classify_jump(from, to, map), c.want) << c.what;
  }
  // With an empty map both systems are unknown, so even a one-second change is skipped.
  EXPECT_EQ(classify_jump({0, 1, 0, false}, {1, 2, 0, false}, StarMap{}), "skip") << "no star map";
}

class UpsertLink : public ::testing::Test {
 protected:
  // Departure is 5 s before arrival, and 7 is the character id stored on the link. Calls within a
  // test share the links member, so a second jump meets what the first one stored.
  WhLink jump(std::string_view kind, double at, int64_t from = 10, int64_t to = 1) {
    return upsert_link_from_jump(links, {at - 5, from, 0, false}, {at, to, 0, false}, kind, 7);
  }
  LinkMap links;
};

TEST_F(UpsertLink, ANewLinkPerJumpOrInPlaceOfAnExpiredOne) {
  WhLink made = jump("unconfirmed", 1000, 10, 1);
  // The jump went from 10 to 1, but the key is ordered by id, so the way back finds the same link.
  EXPECT_EQ(made.key(), (LinkKey{1, 10}));
  EXPECT_EQ(made.kind, "unconfirmed");
  EXPECT_EQ(made.first_seen, 1000);
  EXPECT_EQ(made.last_seen, 1000);
  EXPECT_EQ(made.character_id, 7);
  EXPECT_EQ(made.life, 86400);
  EXPECT_EQ(links.at(made.key()), made);

  // The edits go through the map because made is a copy and changing it wouldn't reach the stored
  // link.
  links.at(made.key()).code = "B274";
  links.at(made.key()).life = 3600;
  // First seen at 1000 with a life of 3600, the link expires at 4600. This jump leaves at 4595 and
  // arrives at 4600, so the arrival time decides: the old link counts as expired, and its code and
  // short life are dropped with it.
  WhLink replaced = jump("wormhole", 4600);
  EXPECT_EQ(replaced.first_seen, 4600) << "expired at 4600";
  EXPECT_EQ(replaced.code, "");
  EXPECT_EQ(replaced.life, 86400);
  EXPECT_EQ(links.at(made.key()), replaced);
}

struct RefreshCase {
  std::string stored_kind, note, jump_kind, want_kind;
};

TEST_F(UpsertLink, AJumpThroughALiveLinkRefreshesIt) {
  // The kind only moves up: a wormhole jump confirms an unconfirmed link, while an unconfirmed
  // jump doesn't lower a wormhole link. Both marker notes are cleared, since a jump proves that
  // the hole still exists.
  const RefreshCase cases[] = {
      {"wormhole", "", "unconfirmed", "wormhole"},
      {"unconfirmed", "", "wormhole", "wormhole"},
      {"unconfirmed", "probably-collapsed", "unconfirmed", "unconfirmed"},
      {"wormhole", "wh-gone", "wormhole", "wormhole"},
  };
  for (const auto& c : cases) {
    links.clear();
    jump(c.stored_kind, 1000);
    // This must be a reference, so that the note, signature and critical flag are on the stored
    // link before the second jump.
    WhLink& stored = links.at({1, 10});
    stored.note = c.note;
    stored.sig_a = "ABC-123";
    stored.critical = true;
    // The second jump goes the opposite way, from 1 to 10, and must still refresh the same link.
    WhLink refreshed = jump(c.jump_kind, 2000, 1, 10);
    EXPECT_EQ(refreshed.kind, c.want_kind) << c.stored_kind << " " << c.jump_kind;
    EXPECT_EQ(refreshed.note, "") << c.note;
    EXPECT_EQ(refreshed.first_seen, 1000);
    EXPECT_EQ(refreshed.last_seen, 2000);
    EXPECT_EQ(refreshed.sig_a, "ABC-123");
    EXPECT_TRUE(refreshed.critical);
    EXPECT_EQ(links.at({1, 10}), refreshed);
  }
  // Only the two marker notes are cleared by a jump; text the user wrote survives it.
  links.at({1, 10}).note = "my note";
  EXPECT_EQ(jump("wormhole", 3000).note, "my note");
}

}  // namespace
}  // namespace brelvix::domain
