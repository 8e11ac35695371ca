// Reading the star map out of universe.db, and when the holder rebuilds it.
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "app/live/star_map_build.hpp"
#include "app/live/star_map_holder.hpp"
#include "base/clock.hpp"
#include "support/temp_home.hpp"
#include "universe_fixture.hpp"

namespace brelvix::app {
namespace {

using std::chrono::seconds;
using testing::one_system;
using testing::set_modified;
using testing::write_universe;

class StarMapRead : public ::testing::Test {
 protected:
  // Runs after the members of a derived fixture are gone, so a holder there has let go of its map
  // before the folder is removed.
  ~StarMapRead() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_ = brelvix::testing::make_temp_dir("brelvix-starmap-");
  std::filesystem::path path_ = dir_ / "universe.db";
};

TEST_F(StarMapRead, SkipsRowsOfTheWrongShapeAndFillsRegions) {
  write_universe(path_, 3001, [](SQLite::Database& db) {
    db.exec(R"sql(
      INSERT INTO regions VALUES (1, 'Lonetrek');
      INSERT INTO systems VALUES (10, 'Kisogo', 100, 1, 0.6, NULL);
      INSERT INTO systems VALUES (11, 'J123456', 101, 2, -1, 4);
      INSERT INTO systems VALUES (12, 'Bad security', 100, 1, 'high', NULL);
      INSERT INTO systems VALUES (13, 'Huge class', 100, 1, 0.1, 5000000000);
      INSERT INTO systems VALUES (14, 'Integer security', 100, 1, 1, NULL);
      INSERT INTO gates VALUES (10, 11);
      INSERT INTO gates VALUES (11, 10);
      INSERT INTO gates VALUES (10, 'x');
      INSERT INTO gates VALUES (10, 14);
      INSERT INTO wh_types VALUES ('K162', 30583, NULL, 960, 2000000000, NULL, NULL);
      INSERT INTO wh_types VALUES ('B274', 30584, 7, 1440, 2000000000, 300000000, NULL);
      INSERT INTO wh_types VALUES ('BAD1', 'x', 7, 1440, NULL, NULL, NULL);
    )sql");
  });
  auto map = build_star_map(path_);
  ASSERT_TRUE(map);
  // Five rows go in and two are dropped: the text security and the class of 5000000000, which is
  // beyond 32 bits. The integer security 1 is accepted and read as 1.0.
  EXPECT_EQ(map->systems.size(), 3u);
  EXPECT_EQ(map->system(10)->region, "Lonetrek");
  EXPECT_FALSE(map->system(10)->wh_class);
  EXPECT_EQ(map->system(11)->region, "") << "region 2 is not in the table";
  EXPECT_EQ(map->system(11)->wh_class, 4);
  EXPECT_EQ(map->system(12), nullptr);
  EXPECT_EQ(map->system(13), nullptr);
  EXPECT_DOUBLE_EQ(map->system(14)->security, 1.0);
  // The gate from 10 to 14 is stored one way only, yet both ends list each other. The pair 10 and
  // 11 is stored both ways and still gives one neighbour, and the row with 'x' is dropped.
  EXPECT_EQ(map->neighbours(10), (std::vector<int64_t>{11, 14}));
  EXPECT_EQ(map->neighbours(14), (std::vector<int64_t>{10}));
  // A NULL target class keeps the type and leaves the field empty, while a type id that is text
  // drops the whole row.
  EXPECT_EQ(map->wh_types.size(), 2u);
  EXPECT_FALSE(map->wh_type("K162")->target_class);
  EXPECT_EQ(map->wh_type("B274")->jump_mass, 3e8);
}

TEST_F(StarMapRead, NothingWithoutSystemsOrBuildOrFile) {
  EXPECT_FALSE(build_star_map(path_)) << "missing file";
  EXPECT_FALSE(std::filesystem::exists(path_)) << "readers never create it";
  write_universe(path_, 3001, [](SQLite::Database&) {});
  EXPECT_FALSE(build_star_map(path_)) << "no systems";
  write_universe(path_, std::nullopt, [](SQLite::Database& db) { one_system(db, "Jita"); });
  EXPECT_FALSE(build_star_map(path_)) << "no build";
}

TEST_F(StarMapRead, StampTellsFilesApart) {
  // A missing file gives the default stamp and no error.
  EXPECT_EQ(universe_db_stamp(path_), UniverseDbStamp{});
  write_universe(path_, 3001, [](SQLite::Database& db) { one_system(db, "Jita"); });
  set_modified(path_, std::chrono::system_clock::from_time_t(1'700'000'000));
  // The stamp holds the build and the last-write time in seconds, so a change in either one makes
  // it differ.
  EXPECT_EQ(universe_db_stamp(path_), (UniverseDbStamp{3001, 1'700'000'000.0}));
}

// A holder over a file in a fresh folder with a manual clock; counts how often the holder
// looked for the file.
class StarMapHolderTest : public StarMapRead {
 protected:
  static constexpr time_t START = 1'800'000'000;
  // The first file is 100 s old at START.
  StarMapHolderTest() { put("Jita", 1, -100); }

  // A fresh file last written `modified` seconds after START.
  void put(const std::string& name, int64_t build, double modified) {
    write_universe(path_, build, [&](SQLite::Database& db) { one_system(db, name); });
    set_modified(path_, moment(modified));
  }
  // Asks the holder on each call, so reading the name can itself set off a due check and a
  // rebuild.
  std::string name_now() {
    auto map = holder_.get();
    return map ? map->system(30000142)->name : "none";
  }
  // START plus `offset` seconds.
  static std::chrono::system_clock::time_point moment(double offset) {
    return std::chrono::system_clock::from_time_t(START) +
           std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(offset));
  }
  // Sets the time to START plus the offset. It does not add to the current time, so a test can
  // also go back.
  void at(double offset) { clock_.set_now(moment(offset)); }

  // `scoped_` refers to `clock_` and has to be declared after it. `holder_` comes last, so it is
  // gone before the clock is.
  base::ManualClock clock_{std::chrono::system_clock::from_time_t(START)};
  base::ScopedClock scoped_{clock_};
  int looks_ = 0;
  StarMapHolder holder_{[this] {
    ++looks_;
    return path_;
  }};
};

TEST_F(StarMapHolderTest, CallsWithinAMinuteNeverTouchTheFile) {
  EXPECT_EQ(name_now(), "Jita");
  // Taken after the first read and compared as a difference, because one check may ask for the
  // path more than once.
  int looks = looks_;
  // This file is already 50 s old at START, so only the one-minute interval keeps the holder from
  // reading it.
  put("Perimeter", 2, -50);
  for (double t : {1.0, 30.0, 59.9}) {
    at(t);
    EXPECT_EQ(name_now(), "Jita") << t;
  }
  EXPECT_EQ(looks_, looks);
  at(60);
  EXPECT_EQ(name_now(), "Perimeter");
}

TEST_F(StarMapHolderTest, AReplacedFileIsReadOnceItHasRestedThirtySeconds) {
  struct Case {
    double age;
    const char* want;
  };
  for (Case c : {Case{10, "Jita"}, Case{29.5, "Jita"}, Case{30, "Perimeter"}}) {
    // Each case needs its own holder, since an earlier one would remember its last check and its
    // map.
    StarMapHolder holder([this] { return path_; });
    put("Jita", 1, -100);
    at(0);
    ASSERT_EQ(holder.get()->system(30000142)->name, "Jita");
    write_universe(path_, 2, [](SQLite::Database& db) { one_system(db, "Perimeter"); });
    // The age is counted from the check at 60: 29.5 puts the write at 30.5 and is still too young,
    // while 30 puts it at 30 and is just old enough.
    set_modified(path_, moment(60 - c.age));
    at(60);
    EXPECT_EQ(holder.get()->system(30000142)->name, c.want) << c.age;
  }
}

TEST_F(StarMapHolderTest, AYoungFileIsReadAtTheNextDueCheck) {
  EXPECT_EQ(name_now(), "Jita");
  // Written at 50, the file is 10 s old at the check at 60 and is left alone. At 100 it is old
  // enough, but the next check is due only at 60 + 60 = 120.
  put("Perimeter", 2, 50);
  at(60);
  EXPECT_EQ(name_now(), "Jita");
  at(100);
  EXPECT_EQ(name_now(), "Jita") << "not due";
  at(120);
  EXPECT_EQ(name_now(), "Perimeter");
}

TEST_F(StarMapHolderTest, ADeletedFileKeepsTheOldMap) {
  auto first = holder_.get();
  ASSERT_TRUE(first);
  std::filesystem::remove(path_);
  at(60);
  // Compares the handles and not the contents: the holder must give out the very same map.
  EXPECT_EQ(holder_.get(), first);
  at(200);
  EXPECT_EQ(holder_.get(), first);
}

TEST_F(StarMapHolderTest, AMapThatCannotBeBuiltKeepsTheOldOne) {
  auto first = holder_.get();
  write_universe(path_, std::nullopt, [](SQLite::Database& db) { one_system(db, "Perimeter"); });
  // The file is 70 s old at the check, so its age is not what holds it back; the missing build is.
  set_modified(path_, moment(-10));
  at(60);
  EXPECT_EQ(holder_.get(), first);
  EXPECT_EQ(first->system(30000142)->name, "Jita") << "a published map never changes";
}

TEST_F(StarMapHolderTest, WithoutAFileTriesAgainEveryTenSeconds) {
  std::filesystem::remove(path_);
  // A new holder made after the file is removed, so it has no earlier map to fall back on.
  StarMapHolder holder([this] { return path_; });
  EXPECT_FALSE(holder.get());
  put("Jita", 1, 0);
  at(5);
  EXPECT_FALSE(holder.get()) << "not due";
  // The first try was at 0, so the next is due at 10. The file is then only 10 s old, which would
  // be too young for replacing a map.
  at(10);
  auto map = holder.get();
  ASSERT_TRUE(map) << "the first map is built at once, however young the file";
  EXPECT_EQ(map->system(30000142)->name, "Jita");
}

TEST_F(StarMapHolderTest, AnEarlierMapStaysUsableAfterARebuild) {
  auto first = holder_.get();
  put("Perimeter", 2, 0);
  at(60);
  auto second = holder_.get();
  // The two handles must differ: a rebuild publishes a new map and leaves the one already handed
  // out untouched.
  ASSERT_NE(first, second);
  EXPECT_EQ(first->system(30000142)->name, "Jita");
  EXPECT_EQ(second->system(30000142)->name, "Perimeter");
}

TEST_F(StarMapHolderTest, ReadersKeepTheCurrentMapWhileARebuildRuns) {
  std::promise<void> building, release;
  std::shared_future<void> released = release.get_future().share();
  int calls = 0;
  // The fourth look is the rebuild's own open of the file: it waits there until released.
  StarMapHolder holder([&] {
    // The number is tied to how often the holder asks for the path. If that changes, the block
    // lands on another step and this test no longer covers a running rebuild.
    if (++calls == 4) {
      building.set_value();
      released.wait();
    }
    return path_;
  });
  ASSERT_TRUE(holder.get());
  put("Perimeter", 2, 0);
  at(60);
  std::future<std::string> rebuilt =
      std::async(std::launch::async, [&] { return holder.get()->system(30000142)->name; });
  // Without this wait the next read could come before the rebuild has begun and prove nothing.
  building.get_future().wait();
  // Runs while the other thread is held inside its rebuild, so it must return the old map without
  // waiting for it.
  auto during = holder.get();
  ASSERT_TRUE(during);
  EXPECT_EQ(during->system(30000142)->name, "Jita");
  // Has to come before `rebuilt.get()`, which would otherwise wait forever for the blocked thread.
  release.set_value();
  EXPECT_EQ(rebuilt.get(), "Perimeter");
  EXPECT_EQ(holder.get()->system(30000142)->name, "Perimeter");
}

}  // namespace
}  // namespace brelvix::app
