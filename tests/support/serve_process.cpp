/*
 * Starts the server as a child process and learns from its standard output where to reach it. The
 * constructor picks a port, forks, reads the printed address up to the token and then polls
 * /health, so a constructed object is ready for requests. pid_ tracks ownership of the child: it
 * is positive while the child still has to be reaped and -1 once wait_for_exit has done so, which
 * tells the destructor whether anything is left to end.
 */
#include "support/serve_process.hpp"

#include <arpa/inet.h>
#include <csignal>
#include <cstdlib>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <httplib.h>

namespace brelvix::testing {

uint16_t free_loopback_port() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // The port stays zero, so bind lets the kernel choose a free one, and getsockname then reads it
  // back in network byte order.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(fd);
    throw std::runtime_error("no free port");
  }
  ::close(fd);
  return ntohs(address.sin_port);
}

std::filesystem::path program_dir() {
  if (const char* dir = std::getenv("BRELVIX_BIN_DIR")) return dir;
  // A benchmark run by hand sits in the same folder as the programs.
  return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

ServeProcess::ServeProcess(const std::filesystem::path& home) : port_(free_loopback_port()) {
  int out[2];
  if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
  std::string program = (program_dir() / "brelvix").string();
  std::string port = std::to_string(port_);
  pid_ = ::fork();
  if (pid_ == 0) {
    ::setpgid(0, 0);
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    ::setenv("BRELVIX_HOME", home.c_str(), 1);
    ::setenv("BRELVIX_PORT", port.c_str(), 1);
    ::execl(program.c_str(), program.c_str(), "serve", static_cast<char*>(nullptr));
    // Reached only when execl fails. _exit skips the exit handlers and stream buffers copied from
    // the parent; the parent then sees the pipe end and throws.
    _exit(127);
  }
  ::close(out[1]);
  // The second line printed is the address; the token follows "k=".
  std::string printed;
  char buffer[512];
  // A read may stop in the middle of a line, so this waits for "k=" and for a newline after it.
  // The parent's write end is closed above, since otherwise a child that died early would never
  // give end of file.
  while (printed.find("k=") == std::string::npos || printed.find('\n', printed.find("k=")) == std::string::npos) {
    ssize_t n = ::read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    printed.append(buffer, static_cast<size_t>(n));
  }
  ::close(out[0]);
  size_t k = printed.find("k=");
  if (k == std::string::npos) throw std::runtime_error("serve printed no address: " + printed);
  // Skips the two characters of "k=" and stops before the newline: with "k=abc" at position 10 the
  // newline is at 15, giving a length of 3.
  token_ = printed.substr(k + 2, printed.find('\n', k) - k - 2);
  httplib::Client client("127.0.0.1", port_);
  // 200 tries with 25 ms between them give the server about five seconds, plus the time of the
  // requests.
  for (int attempt = 0; attempt < 200; ++attempt) {
    if (auto answer = client.Get("/health"); answer && answer->status == 200) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  throw std::runtime_error("serve did not answer /health");
}

std::string ServeProcess::base_url() const { return "http://127.0.0.1:" + std::to_string(port_); }

bool ServeProcess::wait_for_exit(int timeout_ms) {
  for (int waited = 0; waited <= timeout_ms; waited += 10) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      // The child is reaped here and its number may be reused, so it is forgotten and the
      // destructor cannot signal another process.
      pid_ = -1;
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

ServeProcess::~ServeProcess() {
  if (pid_ <= 0) return;
  // Ended as a player's stop ends it, so a download on its way leaves no archive behind.
  ::kill(pid_, SIGTERM);
  // After five seconds without an exit the child is killed, and the blocking waitpid then reaps it
  // so no zombie stays.
  if (!wait_for_exit(5000)) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

}  // namespace brelvix::testing
