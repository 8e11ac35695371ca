/*
 * Forks and executes a program with its two output streams on pipes. Reading goes through pump,
 * which collects both streams in buffers that read_lines and finish share, so lines seen early are
 * still in the final result. finish and stop each reap the child and clear pid_, so one of them
 * ends the object's use.
 */
#include "support/program_run.hpp"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <stdexcept>

#include "support/eventually.hpp"
#include "support/serve_process.hpp"

namespace brelvix::testing {
namespace {

// Reads whatever is ready on either pipe, so a program that fills one never blocks on it.
bool pump(int& out, int& err, std::string& out_text, std::string& err_text) {
  // poll skips a negative descriptor, so a pipe already closed here needs no special case.
  pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
  if (::poll(fds, 2, -1) < 0) return false;
  char buffer[4096];
  for (int i = 0; i < 2; ++i) {
    int& fd = i == 0 ? out : err;
    // POLLHUP counts too: it is how a closed pipe with nothing left to read shows up, and the read
    // then returns 0.
    if (fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      (i == 0 ? out_text : err_text).append(buffer, static_cast<size_t>(n));
    } else {
      ::close(fd);
      fd = -1;
    }
  }
  return out >= 0 || err >= 0;
}

}  // namespace

ProgramProcess::ProgramProcess(const std::string& program, std::vector<std::string> args) {
  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) throw std::runtime_error("pipe failed");
  std::string path = (program_dir() / program).string();
  args.insert(args.begin(), path);
  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    // The child needs only the duplicates on descriptors 1 and 2.
    for (int fd : {out[0], out[1], err[0], err[1]}) ::close(fd);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    ::execv(path.c_str(), argv.data());
    // Reached only when execv fails; _exit skips the exit handlers and stream buffers copied from
    // the parent.
    _exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  out_ = out[0];
  err_ = err[0];
}

ProgramProcess::~ProgramProcess() {
  if (pid_ > 0) finish();
}

std::string ProgramProcess::read_lines(size_t count) {
  while (std::ranges::count(out_seen_, '\n') < static_cast<long>(count) && out_ >= 0) {
    if (!pump(out_, err_, out_seen_, err_seen_)) break;
  }
  return out_seen_;
}

ProgramResult ProgramProcess::finish() {
  // Drained before waiting, since a child blocked on a full pipe would never exit.
  while (pump(out_, err_, out_seen_, err_seen_)) {
  }
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::move(out_seen_), std::move(err_seen_)};
}

std::optional<int> ProgramProcess::stop(int signal, std::chrono::milliseconds limit) {
  ::kill(pid_, signal);
  int status = 0;
  std::optional<int> ended;
  // WNOHANG returns 0 while the child runs, so the limit holds.
  if (eventually([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; }, limit)) {
    ended = status;
  } else {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  pid_ = -1;
  // Closed only now: a program still printing would end by SIGPIPE instead.
  for (int* fd : {&out_, &err_}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
  return ended;
}

ProgramResult run_brelvix(std::vector<std::string> args) { return ProgramProcess("brelvix", std::move(args)).finish(); }

}  // namespace brelvix::testing
