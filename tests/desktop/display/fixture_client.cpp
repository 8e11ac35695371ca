/*
 * Runs the window program as a child process from a private copy, so that its file name is the one
 * the test chose, and talks to it over two pipes. The constructor blocks until the child reports
 * its window or fails to; after that, commands go one way, into the child's input. Ending it asks
 * first, kills if need be and reaps the process before the copy is deleted. A pid_ or input_ of -1
 * marks a child that is gone, which makes a repeated quit or a later send do nothing.
 */
#include "fixture_client.hpp"

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/serve_process.hpp"
#include "support/temp_home.hpp"

extern char** environ;

namespace brelvix::testing {
namespace {

namespace fs = std::filesystem;

// The "ready <window>" line, waiting at most `milliseconds`.
Window read_ready_line(int fd, int milliseconds) {
  std::string line;
  while (line.find('\n') == std::string::npos) {
    pollfd p{fd, POLLIN, 0};
    // A timeout, a poll error and the end of the child's output all give 0, which stands for no
    // window.
    if (::poll(&p, 1, milliseconds) <= 0) return 0;
    char buffer[64];
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got <= 0) return 0;
    line.append(buffer, static_cast<size_t>(got));
  }
  unsigned long window = 0;
  return std::sscanf(line.c_str(), "ready %lu", &window) == 1 ? window : 0;
}

}  // namespace

FixtureClient::FixtureClient(FixtureClientOptions options) : dir_(make_temp_dir("brelvix-client-")) {
  fs::path program = dir_ / options.file_name;
  fs::copy_file(program_dir() / "preview_fixture_client", program);
  // The copy is the program that runs in either case; first_argument changes just the argv[0] it
  // sees.
  std::vector<std::string> args{options.first_argument.empty() ? program.string() : options.first_argument,
                                "--title", options.title, "--colour", options.colour, "--size", options.size};
  std::vector<char*> argv;
  // These pointers lead into the strings of args, which must stay unchanged until the spawn is
  // done.
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  int to_child[2], from_child[2];
  // Close-on-exec keeps the child from inheriting the parent's pipe ends. If it held the write end
  // of its own input, it would not see that input close. The copies made by adddup2 stay open.
  if (::pipe2(to_child, O_CLOEXEC) != 0 || ::pipe2(from_child, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, to_child[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, from_child[1], STDOUT_FILENO);
  if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(to_child[0]);
  ::close(from_child[1]);
  input_ = to_child[1];
  // The parent's copy of the child's output end is closed by now, so a child that dies early ends
  // the read at once instead of using up the 10 s.
  if (pid_ > 0) window_ = read_ready_line(from_child[0], 10000);
  ::close(from_child[0]);
  if (pid_ > 0 && window_ == 0) {
    int status = 0;
    // This call reaps a child that has ended, so its pid must be forgotten: quit could otherwise
    // signal an unrelated process. A child still running keeps its pid and is ended by quit.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      std::fprintf(stderr, "fixture client %s ended before its window showed (status %d)\n", options.title.c_str(),
                   status);
      pid_ = -1;
    }
  }
}

FixtureClient::~FixtureClient() {
  quit();
  std::error_code ignored;
  fs::remove_all(dir_, ignored);
}

void FixtureClient::send(const std::string& command) {
  if (input_ < 0) return;
  // A client that ended must fail its test, not end the test program with SIGPIPE.
  static const bool pipe_ignored = std::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
  (void)pipe_ignored;
  std::string line = command + "\n";
  [[maybe_unused]] auto written = ::write(input_, line.data(), line.size());
}

void FixtureClient::quit() {
  if (pid_ <= 0) return;
  send("quit");
  ::close(input_);
  input_ = -1;
  // 100 tries 10 ms apart give the child about a second to leave before it is killed.
  for (int i = 0; i < 100; ++i) {
    if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      return;
    }
    ::usleep(10000);
  }
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

}  // namespace brelvix::testing
