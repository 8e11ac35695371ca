// The previews thread's logic over a desktop in memory: commands, clicks and drags, the
// wheel, the context menu, what the strip shows, placement on monitors and what is saved.
#include <gtest/gtest.h>

#include <optional>

#include "app/previews/preview_settings_store.hpp"
#include "app/previews/previews_ui.hpp"
#include "base/clock.hpp"
#include "core/config.hpp"
#include "core/settings.hpp"
#include "fake_desktop.hpp"
#include "support/temp_home.hpp"

namespace brelvix::app {
namespace {

using Kind = platform::PreviewEvent::Kind;
using Json = nlohmann::json;

// Drives a PreviewsUi by hand: events, ticks and the clock move only when a test says so. The
// usual order is store(), run_client(), then sync(), because the settings must be stored before
// the first ui() call or be followed by a Reload command.
class PreviewsUiTest : public ::testing::Test {
 protected:
  // Members are built before this body runs, so the reload already sees the temporary home.
  PreviewsUiTest() { core::config_reload(); }

  // A failed ASSERT leaves only this helper; the calling test is marked as failed but goes on.
  void store(const char* document) { ASSERT_TRUE(core::pref_put("previews", Json::parse(document))); }
  Json stored() { return core::pref_get("previews"); }

  // A running client of that pilot, its window on the first monitor.
  void run_client(WindowId window, std::string name, uint32_t pid, base::ScreenSize size = {1920, 1080}) {
    // The client is entered twice: as a window on the desktop and as a row in the client list the
    // UI asks for. An empty name stands for a client at character select, whose title is plain
    // "EVE".
    auto& top = desktop_.add(window, name.empty() ? "EVE" : "EVE - " + name, pid);
    top.client_size = size;
    clients_.push_back({std::move(name), window, pid, false});
  }

  PreviewsUi& ui() {
    if (!ui_) {
      // The list is returned from clients_ at each call, so a test can rename or add a client and
      // see it at the next sync. Focusing records the window and also makes it the foreground one,
      // as a real switch would.
      ui_.emplace(desktop_, shared_,
                  PreviewsUiServices{.list_clients = [this] { return clients_; },
                                     .focus_client =
                                         [this](WindowId client) {
                                           focused_.push_back(client);
                                           desktop_.foreground = client;
                                           return true;
                                         },
                                     .navigate = [this](std::string_view path) { navigated_.emplace_back(path); }});
    }
    return *ui_;
  }

  // The next tick runs a full sync.
  void sync() {
    // The clock must move before the tick, since a tick with no time gone by isn't sure to be a
    // full sync.
    clock_.advance(std::chrono::seconds(2));
    ui().timer_tick();
  }

  void send(Kind kind, WindowId window, base::ScreenPoint point = {}, int wheel = 0) {
    ui().handle(platform::PreviewEvent{kind, window, point, wheel});
  }
  void command(PreviewCommand c) {
    // Posting only queues the command; the Wake event that follows is what makes the UI take it
    // from the queue.
    post_previews_command(c, shared_);
    send(Kind::Wake, 0);
  }

  // Reads ui_ without building it, so ui() or sync() must have run first.
  WindowId strip() const { return ui_->state().strip_window; }
  base::ScreenRect strip_rect() { return desktop_.own.at(strip()).rect; }
  // A point inside the strip window, relative to its corner.
  base::ScreenPoint in_strip(int32_t x, int32_t y) { return {strip_rect().left + x, strip_rect().top + y}; }

  std::vector<std::string> menu_texts() {
    std::vector<std::string> texts;
    // An item with id 0 is a separator and shows as "-" in the expected lists.
    for (const auto& item : desktop_.menus.back()) texts.push_back(item.id == 0 ? "-" : item.text);
    return texts;
  }

  brelvix::testing::TempHome home_;
  base::ManualClock clock_;
  base::ScopedClock installed_{clock_};
  testing::FakeDesktop desktop_;
  PreviewsShared shared_;
  std::vector<domain::ClientWindow> clients_;
  std::vector<WindowId> focused_;
  std::vector<std::string> navigated_;
  // Declared last so that it is destroyed first: the UI works on desktop_ and shared_, and its
  // services capture this fixture.
  std::optional<PreviewsUi> ui_;
};

TEST_F(PreviewsUiTest, CommandsQueuedBeforeTheWakeAreAllHandled) {
  ui();
  post_previews_command({PreviewCommand::Kind::Reload}, shared_);
  post_previews_command({PreviewCommand::Kind::Reload}, shared_);
  EXPECT_EQ(desktop_.wakes, 0) << "no thread runs yet: the commands only wait";
  // A post wakes the desktop once a waker and a thread id are in place. The id 7 is arbitrary, as
  // the test itself plays the thread.
  shared_.wake.replace(desktop_.waker());
  shared_.ui_thread_id = 7;
  post_previews_command({PreviewCommand::Kind::Reload}, shared_);
  EXPECT_EQ(desktop_.wakes, 1);
  // One wake empties the whole queue: the two reloads that only waited and the third make a count
  // of 3.
  send(Kind::Wake, 0);
  EXPECT_EQ(shared_.reload_count.load(), 3u);
  EXPECT_TRUE(shared_.commands.copy().empty());
}

TEST_F(PreviewsUiTest, ASmallMoveIsAClickAndALargerOneAMove) {
  run_client(1, "Jane Doe", 10);
  sync();
  ASSERT_NE(strip(), 0u);
  EXPECT_TRUE(desktop_.own.at(strip()).shown);
  EXPECT_EQ(desktop_.own.at(strip()).title, "EVE client previews");

  // Two pixels each way, from (20, 40) to (22, 42), still count as a click, and the switch comes
  // by the time the button is released.
  send(Kind::Press, strip(), in_strip(20, 40));
  send(Kind::Motion, strip(), in_strip(22, 42));
  send(Kind::Release, strip(), in_strip(22, 42));
  EXPECT_EQ(focused_, std::vector<WindowId>{1});
  EXPECT_TRUE(desktop_.moves_begun.empty());
  EXPECT_TRUE(shared_.status_list.copy().at(0).active) << "the click marks the client at once";

  // Three pixels across is enough to begin a move, even with only two down.
  send(Kind::Press, strip(), in_strip(20, 40));
  send(Kind::Motion, strip(), in_strip(23, 42));
  send(Kind::Release, strip(), in_strip(23, 42));
  EXPECT_EQ(desktop_.moves_begun.size(), 1u);
  EXPECT_EQ(focused_.size(), 1u) << "the release after a move switches to nothing";
}

TEST_F(PreviewsUiTest, TheWheelResizesEveryPreviewWithinTheLimitsAndSaves) {
  // 640 is the upper limit, so a step up leaves the width as it was. The save still happens, and
  // it writes the settings afresh, which drops the unknown "stale" key.
  store(R"({"v": 3, "width": 640, "stale": true})");
  run_client(1, "Jane Doe", 10);
  sync();
  send(Kind::Wheel, strip(), {}, 1);
  EXPECT_EQ(ui().state().settings.width, 640);
  EXPECT_EQ(stored().value("width", 0), 640);
  EXPECT_FALSE(stored().contains("stale")) << "saved all the same";

  // From 170 a step down stops at the lower limit of 160. The cell's height follows from the new
  // width and the client's 16:9 picture, and the strip takes the same width.
  store(R"({"v": 3, "width": 170})");
  command({PreviewCommand::Kind::Reload});
  send(Kind::Wheel, strip(), {}, -1);
  EXPECT_EQ(stored().value("width", 0), 160);
  EXPECT_EQ(ui().state().previews.at(0).cell_size, (base::ScreenSize{160, 111}));
  EXPECT_EQ(strip_rect().width(), 160);
}

TEST_F(PreviewsUiTest, TheMenuOffersWhatTheCursorIsOn) {
  run_client(1, "Jane Doe", 10);
  run_client(2, "", 42);
  sync();
  // Between the two cells of the strip: no preview there.
  send(Kind::RightClick, strip(), in_strip(10, 190));
  EXPECT_EQ(menu_texts(), (std::vector<std::string>{"Lay the strip across", "Separate thumbnails (move each one)",
                                                    "Preview settings\u2026"}));

  // The first cell is 189 high and the gap 2, so the second begins at 191 and y = 250 falls inside
  // it. That client has no pilot name, so its menu lacks the "Open ... in Brelvix" entry.
  send(Kind::RightClick, strip(), in_strip(10, 250));
  EXPECT_EQ(menu_texts(), (std::vector<std::string>{"Bring Character select to front", "Hide this preview", "-",
                                                    "Lay the strip across", "Separate thumbnails (move each one)",
                                                    "Preview settings\u2026"}));

  // The desktop answers the menu with this id as if the user had picked it. Id 2 opens the pilot's
  // page, and the space in the name must be escaped in the path.
  desktop_.menu_choice = 2;
  send(Kind::RightClick, strip(), in_strip(10, 10));
  EXPECT_EQ(menu_texts().at(1), "Open Jane Doe in Brelvix");
  EXPECT_EQ(navigated_, std::vector<std::string>{"/previews/open?name=Jane%20Doe"});

  // Id 7 splits the strip: each preview gets a window of its own and the layout is saved as
  // "free". From then on the menu offers to line up or join the previews instead.
  desktop_.menu_choice = 7;
  send(Kind::RightClick, strip(), in_strip(10, 10));
  ASSERT_TRUE(desktop_.own_titled("Preview: Jane Doe"));
  ASSERT_TRUE(desktop_.own_titled("Preview: Character select"));
  EXPECT_EQ(stored().value("layout", ""), "free");
  auto window = *desktop_.own_titled("Preview: Jane Doe");
  // Event points are screen coordinates, so the offset of 5 is added to the window's own corner.
  send(Kind::RightClick, window, {desktop_.own.at(window).rect.left + 5, desktop_.own.at(window).rect.top + 5});
  EXPECT_EQ(menu_texts(), (std::vector<std::string>{"Bring Jane Doe to front", "Open Jane Doe in Brelvix",
                                                    "Hide this preview", "-", "Line up all previews on this screen",
                                                    "Join them into one strip", "Preview settings\u2026"}));
}

TEST_F(PreviewsUiTest, AClientLeavingCharacterSelectGetsANewPreview) {
  run_client(1, "", 42);
  sync();
  // Without a pilot name the key is made from the process id, here 42.
  EXPECT_EQ(shared_.status_list.copy().at(0).key, "client 42");
  auto first_thumbnail = ui().state().previews.at(0).thumbnail;
  // The window and process stay the same and only the name changes. The key changes with it, so
  // the old preview is dropped and a new one made; a single remaining thumbnail shows that the old
  // one was released.
  clients_[0].name = "Jane Doe";
  sync();
  ASSERT_EQ(ui().state().previews.size(), 1u);
  EXPECT_EQ(shared_.status_list.copy().at(0).key, "Jane Doe");
  EXPECT_NE(ui().state().previews.at(0).thumbnail, first_thumbnail);
  EXPECT_EQ(desktop_.thumbnails.size(), 1u);
  EXPECT_EQ(shared_.client_names.copy(), std::vector<std::string>{"Jane Doe"});
}

TEST_F(PreviewsUiTest, OnlyWithEveHidesThemWhileAnotherProgramIsInFront) {
  store(R"({"v": 3, "only_with_eve": true})");
  run_client(1, "Jane Doe", 10);
  desktop_.add(50, "Text editor", 99);
  desktop_.add(60, "Brelvix", 98);
  // Window 60 belongs to the program itself, so having it in front must not hide the previews.
  desktop_.own_process_windows = {60};
  sync();
  struct Front {
    WindowId window;
    bool shown;
  };
  // The cases run in turn on one UI, so each also checks the change from the one before: another
  // program hides the strip, a client shows it, no foreground window (0) hides it, and the
  // program's own window shows it again.
  for (Front front : {Front{50, false}, Front{1, true}, Front{0, false}, Front{60, true}}) {
    desktop_.foreground = front.window;
    send(Kind::ForegroundChanged, front.window);
    ui().timer_tick();
    EXPECT_EQ(desktop_.own.at(strip()).shown, front.shown) << "in front: " << front.window;
  }
}

TEST_F(PreviewsUiTest, TheActiveClientMovesLastWhenAsked) {
  store(R"({"v": 3, "active_client": "last"})");
  run_client(1, "Amy", 10);
  run_client(2, "Bob", 11, {1024, 768});
  run_client(3, "Cid", 12);
  // Set before the first sync, so Bob is already the active client when the strip is first laid
  // out.
  desktop_.foreground = 2;
  sync();
  EXPECT_EQ(ui().state().strip_keys, (std::vector<std::string>{"Amy", "Cid", "Bob"}));
  // Bob's 4:3 client gives a taller cell, 245 against 189 for the 16:9 ones: 627 in all with two
  // gaps of 2.
  EXPECT_EQ(strip_rect().height(), 189 + 2 + 189 + 2 + 245);
  // The previews themselves stay in client order, so Bob is still at index 1; only his cell moves
  // down, to 189 + 2 + 189 + 2 = 382.
  EXPECT_EQ(ui().state().previews.at(1).cell_position, (base::ScreenPoint{0, 382}));
}

TEST_F(PreviewsUiTest, ADragSavesItsPositionAndKeepsWhatThePageStoredMeanwhile) {
  run_client(1, "Jane Doe", 10);
  sync();
  // Written behind the UI's back, after it loaded its settings. A drag that saved the UI's own
  // copy whole would wipe this out.
  ASSERT_TRUE(update_preview_settings([](domain::PreviewSettings& s) { s.hidden = {"X"}; }));
  desktop_.move_window(strip(), {100, 50});
  send(Kind::MoveEnded, strip());
  EXPECT_EQ(stored()["hidden"], Json::array({"X"}));
  EXPECT_EQ(stored()["strip_pos"], Json::array({100, 50}));
}

// Two monitors side by side with different work areas, for the tests that depend on where a window
// may go.
class PreviewPlacementTest : public PreviewsUiTest {
 protected:
  PreviewPlacementTest() {
    // The game is on monitor 1, which is primary; monitor 2 has a taller bar at its bottom.
    desktop_.monitor_list = {{0, 1, {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true},
                             {0, 2, {1920, 0, 3840, 1080}, {1920, 0, 3840, 1000}, false}};
  }
};

TEST_F(PreviewPlacementTest, ANewStripGoesToTheOtherMonitorsCornerItsDirectionLeavesRoomFrom) {
  run_client(1, "Jane Doe", 10);
  sync();
  // A strip that grows down starts in the top right corner: 300 wide with a margin of 8, so its
  // left edge is at 3532.
  EXPECT_EQ(strip_rect().left, 3840 - 300 - 8);
  EXPECT_EQ(strip_rect().top, 8);

  store(R"({"v": 3, "strip_dir": "right"})");
  command({PreviewCommand::Kind::Reload});
  // Drops the strip's place, so it is placed anew for the new direction. Growing to the right, it
  // starts at the left edge of monitor 2 to have room.
  command({PreviewCommand::Kind::ForgetPositions});
  EXPECT_EQ(strip_rect().left, 1920 + 8);
  EXPECT_EQ(strip_rect().top, 8);
}

TEST_F(PreviewPlacementTest, APositionOnAnUnpluggedMonitorIsPlacedAgain) {
  // Jane Doe's 5000 lies beyond the last monitor's right edge at 3840. Bob's corner is on monitor
  // 1, though his 300 wide preview would reach over onto monitor 2, and it is left where it is.
  store(R"({"v": 3, "layout": "free", "pos": {"Jane Doe": [5000, 100], "Bob": [1700, 900]}})");
  run_client(1, "Jane Doe", 10);
  sync();
  auto window = desktop_.own_titled("Preview: Jane Doe");
  ASSERT_TRUE(window);
  EXPECT_EQ(desktop_.own.at(*window).rect, (base::ScreenRect{3840 - 8 - 300, 8, 3840 - 8, 8 + 189}));
  run_client(2, "Bob", 11);
  sync();
  EXPECT_EQ(desktop_.own.at(*desktop_.own_titled("Preview: Bob")).rect.left, 1700) << "a position on a monitor stays";
  EXPECT_EQ(stored()["pos"]["Jane Doe"], Json::array({5000, 100})) << "an unusable entry is kept";
}

TEST_F(PreviewPlacementTest, LiningUpOnAMonitorThatIsNotThereUsesTheFirst) {
  store(R"({"v": 3, "layout": "free"})");
  run_client(1, "Bob", 11);
  run_client(2, "Amy", 10, {1024, 768});
  sync();
  // The monitors are numbered 1 and 2, so 7 matches neither and the first one in the list is used.
  command({PreviewCommand::Kind::ArrangeOnMonitor, 7});
  // The largest cell (300 by 245) is the grid's, in client order: Amy, then Bob.
  EXPECT_EQ(desktop_.own.at(*desktop_.own_titled("Preview: Amy")).rect.left, 8);
  EXPECT_EQ(desktop_.own.at(*desktop_.own_titled("Preview: Bob")).rect.left, 8 + 300 + 8);
  EXPECT_EQ(stored()["pos"], Json::parse(R"({"Amy": [8, 8], "Bob": [316, 8]})"));

  // Forgetting clears both kinds of place: the map of single previews becomes empty and the
  // strip's position null.
  command({PreviewCommand::Kind::ForgetPositions});
  EXPECT_EQ(stored()["pos"], Json::object());
  EXPECT_TRUE(stored()["strip_pos"].is_null());
}

TEST_F(PreviewsUiTest, HotkeysAreRegisteredInOrderWithIdsFrom20481) {
  // Next and Previous come first with their default keys, Ctrl+Alt+F5 and F6. The client keys
  // follow sorted by name, so Alpha gets 20483 although Bravo is written first.
  store(R"({"v": 3, "keys": {"Bravo": "Ctrl+2", "Alpha": "Ctrl+1"}})");
  ui();
  auto held = [&] {
    std::vector<std::pair<int32_t, std::pair<uint32_t, uint32_t>>> ids;
    for (const auto& [id, key] : desktop_.held_hotkeys) ids.push_back({id, {key.modifiers, key.virtual_key}});
    return ids;
  };
  using Held = std::vector<std::pair<int32_t, std::pair<uint32_t, uint32_t>>>;
  EXPECT_EQ(held(), (Held{{20481, {0x3, 0x74}}, {20482, {0x3, 0x75}}, {20483, {0x2, 0x31}}, {20484, {0x2, 0x32}}}));
  EXPECT_TRUE(shared_.failed_hotkeys.copy().empty());

  // The blank text turns Previous off without using up an id, so Alpha moves from 20483 to 20482.
  // Cy and Dee repeat Alpha's key and both fail, yet the text is listed once.
  store(R"({"v": 3, "prev_key": " ", "keys": {"Alpha": "Ctrl+1", "Bravo": "Nope", "Cy": "Ctrl+1", "Dee": "Ctrl+1"}})");
  command({PreviewCommand::Kind::Reload});
  EXPECT_EQ(held(), (Held{{20481, {0x3, 0x74}}, {20482, {0x2, 0x31}}}));
  EXPECT_EQ(shared_.failed_hotkeys.copy(), (std::vector<std::string>{"Nope", "Ctrl+1"}))
      << "an unreadable text uses no id; the same text twice fails the second and is listed once";

  // Plays another program that already holds Ctrl+Alt+F6: Previous can't be registered and is
  // reported, while Next still works.
  desktop_.taken_hotkeys = {{0x3, 0x75}};
  store(R"({"v": 3})");
  command({PreviewCommand::Kind::Reload});
  EXPECT_EQ(held(), (Held{{20481, {0x3, 0x74}}}));
  EXPECT_EQ(shared_.failed_hotkeys.copy(), std::vector<std::string>{"Ctrl+Alt+F6"});
}

TEST_F(PreviewsUiTest, NextAndPreviousCycleTheNamedClientsAndAClientsKeyReachesIt) {
  store(R"({"v": 3, "order": [], "keys": {"client 40": "Ctrl+9", "Zed": "Ctrl+8"}})");
  // The character select client sits between A and B on purpose, so that cycling has something to
  // skip.
  run_client(1, "A", 10);
  run_client(4, "", 40);
  run_client(2, "B", 20);
  run_client(3, "C", 30);
  sync();
  auto press = [&](int32_t id) { ui().handle(platform::PreviewEvent{.kind = Kind::Hotkey, .hotkey = id}); };
  // The client keys in byte order: "Zed" before "client 40".
  const int32_t next = 20481, previous = 20482, zed_key = 20483, select_key = 20484;
  press(next);
  press(previous);
  EXPECT_EQ(focused_, (std::vector<WindowId>{1, 3})) << "none active: Next gives the first, Previous the last";
  focused_.clear();
  // With B active, Next gives C, Next again wraps round to A, and Previous goes back to C. No sync
  // runs between the presses, so each must start from the client the one before made active.
  desktop_.foreground = 2;
  send(Kind::ForegroundChanged, 2);
  press(next);
  press(next);
  press(previous);
  EXPECT_EQ(focused_, (std::vector<WindowId>{3, 1, 3}));
  std::vector<PreviewStatus> status = shared_.status_list.copy();
  auto c_row = std::ranges::find(status, std::string("C"), &PreviewStatus::key);
  ASSERT_NE(c_row, status.end());
  EXPECT_TRUE(c_row->active) << "the highlight moves at once";
  press(select_key);
  EXPECT_EQ(focused_.back(), 4u) << "cycling skips character select; its own key doesn't";
  focused_.clear();
  press(zed_key);
  press(99);
  EXPECT_TRUE(focused_.empty()) << "a key of a client that isn't running, or no key of ours";
  // The two presses that reached nothing leave the last active client as it was.
  EXPECT_EQ(ui().state().last_active, 4u);
}

}  // namespace
}  // namespace brelvix::app
