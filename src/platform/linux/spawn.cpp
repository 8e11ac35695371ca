#include "platform/spawn.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/clock.hpp"

extern char** environ;

namespace brelvix::platform {
namespace {

// A bounded wait watches the child in slices of real time and asks the clock seam after each
// whether its limit has passed, so a test's manual clock decides the limit while a child that
// ends is seen at once.
constexpr int REAL_SLICE_MS = 10;

// Owns the spawn attributes and file actions for one start.
struct SpawnSetup {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  SpawnSetup() {
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawnattr_init(&attributes);
  }
  ~SpawnSetup() {
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
};

// Starts the program with `input_fd` as its standard input (/dev/null when -1).
std::expected<pid_t, std::string> start_child(const std::filesystem::path& program,
                                              const std::vector<std::string>& args, const SpawnOptions& options,
                                              int input_fd) {
  std::string program_text = program.native();
  std::vector<char*> argv;
  argv.push_back(program_text.data());
  std::vector<std::string> copies = args;
  for (auto& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);

  SpawnSetup setup;
  if (input_fd >= 0) {
    ::posix_spawn_file_actions_adddup2(&setup.actions, input_fd, 0);
  } else {
    ::posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
  }
  for (int fd : {1, 2}) ::posix_spawn_file_actions_addopen(&setup.actions, fd, "/dev/null", O_WRONLY, 0);
  // Nothing else of ours goes along: a kept-alive connection, a lock file or a database held by a
  // long-lived browser or toast daemon would outlive this program's use of it.
  ::posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3);
  if (!options.working_dir.empty()) {
    ::posix_spawn_file_actions_addchdir_np(&setup.actions, options.working_dir.c_str());
  }
  if (options.new_session) ::posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSID);

  pid_t pid = 0;
  bool search_path = program_text.find('/') == std::string::npos;
  int failed = search_path ? ::posix_spawnp(&pid, program_text.c_str(), &setup.actions, &setup.attributes, argv.data(), environ)
                           : ::posix_spawn(&pid, program_text.c_str(), &setup.actions, &setup.attributes, argv.data(), environ);
  if (failed != 0) return std::unexpected(std::string(std::strerror(failed)));
  return pid;
}

bool past(std::chrono::steady_clock::time_point deadline) { return base::clock().monotonic_now() >= deadline; }

// Up to one slice for the descriptor's event (a plain pause without one).
void wait_slice(int fd, short events) {
  pollfd watched{fd, events, 0};
  ::poll(&watched, fd >= 0 ? 1 : 0, REAL_SLICE_MS);
}

// A child that stopped reading makes the write fail with EPIPE rather than end this process.
class SigpipeHeld {
 public:
  SigpipeHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
  }
  ~SigpipeHeld() {
    if (raised_) {
      timespec none{};
      while (::sigtimedwait(&pipe_, nullptr, &none) == SIGPIPE) {
      }
    }
    ::pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  void raised() { raised_ = true; }

 private:
  sigset_t pipe_;
  sigset_t old_;
  bool raised_ = false;
};

// Writes all of `bytes` to the non-blocking descriptor before the deadline.
bool write_within(int fd, std::string_view bytes, std::chrono::steady_clock::time_point deadline) {
  SigpipeHeld held;
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<size_t>(written));
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else if (written < 0 && errno == EAGAIN) {
      if (past(deadline)) return false;
      wait_slice(fd, POLLOUT);
    } else {
      if (errno == EPIPE) held.raised();
      return false;
    }
  }
  return true;
}

// The child's wait status once it ended before the deadline.
std::optional<int> wait_within(pid_t pid, std::chrono::steady_clock::time_point deadline) {
  // Readable once the child has ended.
  int exit_fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  std::optional<int> result;
  for (;;) {
    int status = 0;
    pid_t ended = ::waitpid(pid, &status, WNOHANG);
    if (ended == pid) {
      result = status;
      break;
    }
    if ((ended < 0 && errno != EINTR) || past(deadline)) break;
    wait_slice(exit_fd, POLLIN);
  }
  if (exit_fd >= 0) ::close(exit_fd);
  return result;
}

void kill_and_reap(pid_t pid) {
  ::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

std::expected<void, std::string> spawn_detached(const std::filesystem::path& program,
                                                const std::vector<std::string>& args,
                                                const SpawnOptions& options) {
  auto pid = start_child(program, args, options, -1);
  if (!pid) return std::unexpected(pid.error());
  // The child is reaped on a thread of its own so the caller never waits and no zombie
  // stays; the thread holds nothing but the pid and ends with the child or the process.
  std::thread([pid = *pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return {};
}

bool run_with_input(const std::filesystem::path& program, const std::vector<std::string>& args,
                    std::string_view input, std::chrono::milliseconds limit) {
  auto deadline = base::clock().monotonic_now() + limit;
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return false;
  auto pid = start_child(program, args, {}, pipe_fds[0]);
  ::close(pipe_fds[0]);
  if (!pid) {
    ::close(pipe_fds[1]);
    return false;
  }
  ::fcntl(pipe_fds[1], F_SETFL, O_NONBLOCK);
  bool fed = write_within(pipe_fds[1], input, deadline);
  // Closing says the input is whole.
  ::close(pipe_fds[1]);
  std::optional<int> status = fed ? wait_within(*pid, deadline) : std::nullopt;
  if (!status) {
    kill_and_reap(*pid);
    return false;
  }
  return WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

std::optional<std::filesystem::path> find_on_path(std::string_view name) {
  const char* path = std::getenv("PATH");
  if (!path || name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
  std::string_view folders(path);
  while (!folders.empty()) {
    size_t colon = folders.find(':');
    std::string_view folder = folders.substr(0, colon);
    folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
    // An empty entry would mean the working folder, which is no place to take a tool from.
    if (folder.empty()) continue;
    std::filesystem::path candidate = std::filesystem::path(folder) / name;
    struct stat info {};
    if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
  }
  return std::nullopt;
}

}  // namespace brelvix::platform
