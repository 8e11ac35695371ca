// The hotkey thread's loop over a stand-in for the desktop's keys.
#include "desktop/ticket_hotkeys.hpp"

#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/scoped_env.hpp"

namespace brelvix::desktop {
namespace {

// Hands out the presses it was given, then ends the wait.
class ScriptedKeys final : public platform::GlobalHotkeys {
 public:
  explicit ScriptedKeys(std::deque<int32_t> presses) : presses_(std::move(presses)) {}
  std::vector<int32_t> register_keys(std::span<const platform::Hotkey> keys) override {
    std::vector<int32_t> ids;
    for (const platform::Hotkey& key : keys) ids.push_back(key.id);
    return ids;
  }
  std::optional<int32_t> wait_for_press() override {
    ++waits;
    if (presses_.empty()) return std::nullopt;
    int32_t id = presses_.front();
    presses_.pop_front();
    return id;
  }
  void stop() override { presses_.clear(); }

  int waits = 0;

 private:
  std::deque<int32_t> presses_;
};

TEST(TicketHotkeys, WithoutADisplayNoKeysAreHeld) {
  testing::ScopedEnv no_display("DISPLAY", nullptr);
  EXPECT_EQ(grab_ticket_hotkeys(), nullptr);
}

TEST(TicketHotkeys, EachPressStartsItsCommandUntilTheWaitEnds) {
  ScriptedKeys keys({1, 2, 99, 3, 4, 1});
  std::vector<std::string> started;
  run_ticket_hotkeys(keys, [&](std::string command) {
    started.push_back(std::move(command));
    return true;
  });
  EXPECT_EQ(started, (std::vector<std::string>{"ticket.next", "ticket.copy_qty", "ticket.cycle_mode", "ticket.skip",
                                               "ticket.next"}));
  EXPECT_EQ(keys.waits, 7);
}

TEST(TicketHotkeys, APressWhoseThreadCantStartStopsTheKeys) {
  ScriptedKeys keys({1, 3, 4});
  std::vector<std::string> started;
  run_ticket_hotkeys(keys, [&](std::string command) {
    started.push_back(std::move(command));
    return started.size() < 2;
  });
  EXPECT_EQ(started, (std::vector<std::string>{"ticket.next", "ticket.cycle_mode"}));
  EXPECT_EQ(keys.waits, 2);
}

}  // namespace
}  // namespace brelvix::desktop
