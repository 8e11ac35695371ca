// Listing the running clients over a desktop in memory: which windows count, and how often a
// process is asked what it runs.
#include <gtest/gtest.h>

#include <map>

#include "app/previews/client_windows.hpp"
#include "fake_desktop.hpp"

namespace brelvix::app {
namespace {

// Processes by id: start time and program, counting the program queries.
struct FakeProcesses {
  std::map<uint32_t, std::pair<uint64_t, std::string>> running;
  int image_queries = 0;

  // Both callbacks hold a pointer to this object, so it must outlive the lookup, and a later
  // change to running shows through a lookup already handed out.
  ProcessLookup lookup() {
    return {[this](uint32_t pid) -> std::optional<uint64_t> {
              auto it = running.find(pid);
              if (it == running.end()) return std::nullopt;
              return it->second.first;
            },
            [this](uint32_t pid) -> std::optional<std::string> {
              // Counted before the search, so asking about an id that isn't running counts too.
              ++image_queries;
              auto it = running.find(pid);
              if (it == running.end()) return std::nullopt;
              return it->second.second;
            }};
  }
};

// Puts name and minimised flag into one string per client, so a single comparison covers both and
// the order.
std::vector<std::string> names(const std::vector<domain::ClientWindow>& clients) {
  std::vector<std::string> listed;
  for (const auto& c : clients) listed.push_back(c.name + (c.minimised ? " (minimised)" : ""));
  return listed;
}

TEST(ClientWindows, OnlyShownClientTitledWindowsOfTheGameAreListedInOrder) {
  testing::FakeDesktop desktop;
  FakeProcesses processes;
  // Process 11 differs from the client's program in letter case alone and is accepted; 12 merely
  // begins with that name and is not.
  processes.running = {{10, {1, "exefile.exe"}}, {11, {1, "ExeFile.EXE"}}, {12, {1, "exefile.exe.bak"}},
                       {13, {1, "exefile.exe"}}, {14, {1, "firefox"}},     {15, {1, "exefile.exe"}}};
  desktop.add(1, "EVE - Jane Doe", 10);
  // A bare title is still a client and is listed with an empty name.
  desktop.add(2, "EVE", 11);
  desktop.add(3, "EVE - Bak", 12);
  desktop.add(4, "EVE - Hidden", 13).visible = false;
  desktop.add(5, "EVE - Browser", 14);
  desktop.add(6, "EVE - Amy", 15).minimised = true;
  // The title is 6 + 251 = 257 characters long. Process 10 is a client, as window 1 shows, so it
  // is the title that keeps this window out.
  desktop.add(7, "EVE - " + std::string(251, 'x'), 10);
  desktop.add(8, "EVE - No process", 0);
  ClientExeCache cache;
  auto clients = list_client_windows(desktop, processes.lookup(), cache);
  EXPECT_EQ(names(clients), (std::vector<std::string>{"Jane Doe", "", "Amy (minimised)"}));
  EXPECT_EQ(clients[0].window, 1u);
  EXPECT_EQ(clients[0].process_id, 10u);
}

TEST(ClientWindows, EachProcessIsAskedOnceUntilItsIdIsReused) {
  testing::FakeDesktop desktop;
  FakeProcesses processes;
  processes.running = {{20, {100, "notepad.exe"}}};
  desktop.add(1, "EVE - Jane Doe", 20);
  ClientExeCache cache;
  EXPECT_TRUE(list_client_windows(desktop, processes.lookup(), cache).empty());
  // The cache carries over between calls, and a program that is no client is remembered as well,
  // so this listing asks nothing.
  EXPECT_TRUE(list_client_windows(desktop, processes.lookup(), cache).empty());
  EXPECT_EQ(processes.image_queries, 1);
  // The id now names a client started later: it is asked again and listed.
  processes.running[20] = {200, "exefile.exe"};
  EXPECT_EQ(names(list_client_windows(desktop, processes.lookup(), cache)), std::vector<std::string>{"Jane Doe"});
  EXPECT_EQ(processes.image_queries, 2);
  // The start time went from 100 to 200, which tells the new process from the old one under the
  // same id. Its answer replaces the old entry instead of adding a second.
  EXPECT_EQ(cache.size(), 1u);
}

TEST(ClientWindows, ANewAnswerAfter501EmptiesTheCache) {
  FakeProcesses processes;
  ClientExeCache cache;
  // None of these ids is running, yet each takes an entry.
  for (uint32_t pid = 1; pid <= 501; ++pid) cache.is_client(pid, processes.lookup());
  EXPECT_EQ(cache.size(), 501u);
  cache.is_client(501, processes.lookup());
  EXPECT_EQ(cache.size(), 501u) << "a known id is no new answer";
  cache.is_client(1000, processes.lookup());
  // The new answer outlives the emptying: 1 entry is left, not 502 and not 0.
  EXPECT_EQ(cache.size(), 1u);
}

TEST(ClientWindows, MonitorsComeNumbered) {
  testing::FakeDesktop desktop;
  // Monitor 7 is handed in first and both carry the number 0. The listing puts monitor 8, whose
  // left edge is at -1920, ahead of it and numbers them 1 and 2.
  desktop.monitor_list = {{0, 7, {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true},
                          {0, 8, {-1920, 0, 0, 1080}, {-1920, 0, 0, 1080}, false}};
  auto monitors = list_monitors(desktop);
  ASSERT_EQ(monitors.size(), 2u);
  EXPECT_EQ(monitors[0].monitor, 8u);
  EXPECT_EQ(monitors[0].number, 1u);
  EXPECT_EQ(monitors[1].number, 2u);
}

}  // namespace
}  // namespace brelvix::app
