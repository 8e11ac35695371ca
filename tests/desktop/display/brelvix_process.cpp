/*
 * Runs the Brelvix program as a child in its own process group, ends it by signal, and reads a
 * page's title and address from the web inspector's HTML.
 */
#include "brelvix_process.hpp"

#include <csignal>
#include <cstdlib>
#include <regex>
#include <stdexcept>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "core/http/http_client.hpp"
#include "support/serve_process.hpp"

namespace brelvix::testing {

BrelvixProcess::BrelvixProcess(std::vector<std::pair<std::string, std::string>> env) {
  std::string program = (program_dir() / "Brelvix").string();
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    // A group of its own, so the web view's helper processes end with it.
    ::setpgid(0, 0);
    // Set after the fork, so the test's own environment stays as it was.
    for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
}

// Asks the group to end, and after three seconds kills it and collects the child so that no zombie
// remains.
BrelvixProcess::~BrelvixProcess() {
  if (reaped_) return;
  if (!stop(SIGTERM, std::chrono::milliseconds(3000))) {
    ::kill(-pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

std::optional<int> BrelvixProcess::wait_for_exit(std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    // WNOHANG returns 0 while the child runs. A child ended by SIGTERM (15) gives 128 + 15 = 143.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      reaped_ = true;
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

std::optional<int> BrelvixProcess::stop(int signal, std::chrono::milliseconds limit) {
  ::kill(-pid_, signal);
  return wait_for_exit(limit);
}

std::optional<InspectedPage> inspected_page(uint16_t inspector_port) {
  // No answer and a list without a page both give nullopt, so a caller can ask again while the
  // program starts.
  core::http::Request request;
  request.url = "http://127.0.0.1:" + std::to_string(inspector_port) + "/";
  request.timeouts.connect = std::chrono::milliseconds(500);
  request.timeouts.overall = std::chrono::milliseconds(2000);
  auto answer = core::http::send(request);
  if (!answer) return std::nullopt;
  std::smatch match;
  std::regex target(R"re(class="targetname">([^<]*)</div><div class="targeturl">([^<]*)</div>)re");
  if (!std::regex_search(answer->body, match, target)) return std::nullopt;
  return InspectedPage{match[1], match[2]};
}

}  // namespace brelvix::testing
