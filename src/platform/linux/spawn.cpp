#include "platform/spawn.hpp"

#include <cerrno>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace brelvix::platform {
namespace {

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

}  // namespace

std::expected<void, std::string> spawn_detached(const std::filesystem::path& program,
                                                const std::vector<std::string>& args,
                                                const SpawnOptions& options) {
  std::string program_text = program.native();
  std::vector<char*> argv;
  argv.push_back(program_text.data());
  std::vector<std::string> copies = args;
  for (auto& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);

  SpawnSetup setup;
  for (int fd : {0, 1, 2}) {
    ::posix_spawn_file_actions_addopen(&setup.actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  }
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
  // The child is reaped on a thread of its own so the caller never waits and no zombie
  // stays; the thread holds nothing but the pid and ends with the child or the process.
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return {};
}

}  // namespace brelvix::platform
