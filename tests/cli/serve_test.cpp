// The real program over a real socket: start, guard, pid file, a second start, stop.
#include <csignal>
#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>

#include "file_text.hpp"
#include "support/program_run.hpp"
#include "support/scoped_env.hpp"
#include "support/serve_process.hpp"
#include "support/temp_home.hpp"

namespace brelvix::cli {
namespace {

// Runs the program with the given arguments, home folder and port.
testing::ProgramResult run_program(const std::filesystem::path& home, uint16_t port, const std::string& command) {
  // Both overrides are locals of this function, so they cover the whole run of the program and end
  // when it returns. Two calls with different homes or ports therefore don't affect each other.
  testing::ScopedEnv home_env("BRELVIX_HOME", home.c_str());
  testing::ScopedEnv port_env("BRELVIX_PORT", std::to_string(port).c_str());
  return testing::run_brelvix({command});
}

// One server lives through the whole test, so the order of the steps matters. The second start and
// the first stop need that server still running, and the last stop needs it gone.
TEST(Serve, GuardsOverASocketAndStopsThroughThePidFile) {
  testing::TempHome home;
  testing::ServeProcess server(home.home());
  EXPECT_EQ(server.token().size(), 64u);
  // The comparison is exact: the pid file holds the bare number, with no line feed after it.
  EXPECT_EQ(read_file(home.data() / "server.pid"), std::to_string(server.pid()));

  httplib::Client client("127.0.0.1", server.port());
  // /health answers without a token, while / is refused with 403 below. That makes it usable as a
  // plain sign of life.
  auto health = client.Get("/health");
  ASSERT_TRUE(health);
  EXPECT_EQ(health->body, "ok");
  EXPECT_EQ(health->get_header_value("x-frame-options"), "DENY");
  auto refused = client.Get("/");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 403);
  EXPECT_EQ(refused->body, "This app session isn't authorised. Reopen the app.");
  // The token in the query is answered with a redirect to the bare path, so the page that follows
  // has no token in its address. From there on the cookie has to carry it.
  auto redirected = client.Get("/?k=" + server.token());
  ASSERT_TRUE(redirected);
  EXPECT_EQ(redirected->status, 302);
  EXPECT_EQ(redirected->get_header_value("location"), "/");

  // The features are served: the checklist on the fleet overview, the EVE access page.
  httplib::Headers signed_in = {{"cookie", "brelvix_token=" + server.token()}};
  auto overview = client.Get("/", signed_in);
  ASSERT_TRUE(overview);
  EXPECT_NE(overview->body.find("Get started"), std::string::npos);
  auto access = client.Get("/access", signed_in);
  ASSERT_TRUE(access);
  EXPECT_NE(access->body.find("The star map is not loaded yet."), std::string::npos);

  // A form post from the page reaches its action with its body.
  httplib::Headers page = {{"origin", server.base_url()}, {"cookie", "brelvix_token=" + server.token()}};
  // The headers imitate a form sent by the server's own page: an origin equal to its base URL plus
  // the token cookie. The 303 checked below makes a browser follow up with a GET, so a reload
  // doesn't send the form again.
  auto saved = client.Post("/access/setup", page, "client_id=abc&contact=me%40example.com&callback=",
                           "application/x-www-form-urlencoded");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->status, 303);
  // Finding the value under its setting name shows that the body was parsed and saved, not just
  // accepted.
  EXPECT_NE(read_file(home.home() / ".env").find("EVE_CLIENT_ID=abc\n"), std::string::npos);

  // The same port is passed on purpose, so that binding fails while the first server holds it.
  // This failing start must neither print an address nor overwrite the pid file, or the stop below
  // would aim at the wrong process.
  auto second = run_program(home.home(), server.port(), "serve");
  EXPECT_EQ(second.code, 1);
  EXPECT_EQ(second.out, "") << "no address that leads nowhere";
  EXPECT_EQ(second.err, "Brelvix server failed: Address already in use (os error 98)\n");
  EXPECT_EQ(read_file(home.data() / "server.pid"), std::to_string(server.pid())) << "the first server's pid stays";

  auto stopped = run_program(home.home(), server.port(), "stop");
  EXPECT_EQ(stopped.code, 0);
  EXPECT_EQ(stopped.out, "Stopped dashboard (pid " + std::to_string(server.pid()) + ").\n");
  // The output of stop alone doesn't prove that the server has ended, so the test waits for the
  // process itself before it asks for a second stop.
  EXPECT_TRUE(server.wait_for_exit(5000));
  auto again = run_program(home.home(), server.port(), "stop");
  EXPECT_EQ(again.out, "Dashboard was not running.\n");
}

TEST(Stop, LeavesForeignProcessesAndRemovesBadPidFiles) {
  testing::TempHome home;
  // No server runs in this test, so the data folder has to be made here before a pid file can be
  // written into it.
  std::filesystem::create_directories(home.data());
  auto pid_file = home.data() / "server.pid";
  struct Case {
    std::string content;
    const char* out;
  };
  // Our own test program is a live process whose path lacks the product word.
  const Case cases[] = {{"0", "Dashboard was not running.\n"},
                        {"-5", "Dashboard was not running.\n"},
                        {"abc", "Dashboard was not running.\n"},
                        {" " + std::to_string(::getpid()) + "\n", "Dashboard was not running (stale pid file removed).\n"}};
  // Zero and negative numbers need care because kill() takes them as process groups: 0 would
  // signal the caller's own group. The last case has a space before and a line feed after the pid,
  // yet gets the stale answer, so the number is still read.
  for (const auto& c : cases) {
    // The stream is a temporary that closes at the end of this statement, so the content is on
    // file before the program starts.
    std::ofstream(pid_file) << c.content;
    auto result = run_program(home.home(), 1, "stop");
    EXPECT_EQ(result.code, 0) << c.content;
    EXPECT_EQ(result.out, c.out) << c.content;
    // Removal is expected in every case, also for text that is no pid, which is why the loop
    // writes the file anew each time.
    EXPECT_FALSE(std::filesystem::exists(pid_file)) << c.content;
  }
}

TEST(Stop, LeavesAProgramThatOnlyRunsFromABrelvixFolder) {
  testing::TempHome home;
  auto folder = home.root() / "brelvix-tools";
  std::filesystem::create_directories(folder);
  // A copy makes the running executable's path contain the product word in a folder name, while
  // the file name itself stays "sleep". Matching on the whole path would wrongly take it for the
  // server.
  std::filesystem::copy_file("/bin/sleep", folder / "sleep");
  pid_t child = ::fork();
  if (child == 0) {
    ::execl((folder / "sleep").c_str(), "sleep", "30", static_cast<char*>(nullptr));
    // Reached only when execl fails. _exit ends the child at once, so it doesn't run on into the
    // rest of the tests.
    _exit(127);
  }
  std::filesystem::create_directories(home.data());
  std::ofstream(home.data() / "server.pid") << child;
  // Wait until the child runs the copied program, not this test program.
  auto exe = std::filesystem::path("/proc") / std::to_string(child) / "exe";
  // Between fork and exec the link still names the test program, which would make this the same
  // case as the test above. The wait is bounded: 500 rounds of 10 ms, about 5 seconds.
  for (int i = 0; i < 500; ++i) {
    std::error_code ignored;
    // With an error code the call doesn't throw. A failed read gives an empty path, which doesn't
    // match, so the loop simply tries again.
    if (std::filesystem::read_symlink(exe, ignored).filename() == "sleep") break;
    ::usleep(10000);
  }
  auto result = run_program(home.home(), 1, "stop");
  EXPECT_EQ(result.out, "Dashboard was not running (stale pid file removed).\n");
  EXPECT_EQ(::kill(child, 0), 0) << "the other program keeps running";
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
}

TEST(ListCommands, PrintTheirLines) {
  testing::TempHome home;
  auto jobs = run_program(home.home(), 1, "jobs");
  // The full output is compared, so a job that is added, renamed or moved has to be changed here
  // too. The screens and scopes below are checked only in part.
  EXPECT_EQ(jobs.out,
            "finance-sync\nmining-sync\nflip-scan\nindustry-scan\npi-scan\npi-sync\nlp-scan\nindustry-sync\n"
            "notifier\ntracker\ngank-feed\ngank-sweep\nhaul-scan\nupdate-check\nsite-check\n");
  auto screens = run_program(home.home(), 1, "screens");
  EXPECT_TRUE(screens.out.starts_with("/\tFleet overview\n/previews\tClient previews\n")) << screens.out;
  EXPECT_NE(screens.out.find("/flips?tab=orders\tMy orders\n"), std::string::npos);
  auto scopes = run_program(home.home(), 1, "scopes");
  EXPECT_TRUE(scopes.out.starts_with("esi-alliances.read_contacts.v1 esi-assets.read_assets.v1 "));
  EXPECT_TRUE(scopes.out.ends_with("esi-wallet.read_character_wallet.v1\n"));
  // Command names are case-sensitive: "Jobs" is unknown although "jobs" exists, and the exit code
  // is 2 rather than the 1 of a failed start.
  auto unknown = run_program(home.home(), 1, "Jobs");
  EXPECT_EQ(unknown.code, 2);
  EXPECT_EQ(unknown.err, "Unknown command 'Jobs'.\nCommands: serve, stop, chars, scopes, jobs, screens, status, login, set, get, sde\n");
}

}  // namespace
}  // namespace brelvix::cli
