/*
 * Speaks just enough HTTP/1.1 over a loopback socket to check a server byte by byte. Received
 * bytes gather in pending_, from which read_answer cuts one answer at a time, leaving the start of
 * the next for the following call. A failed connect leaves the descriptor at -1.
 */
#include "support/raw_http.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

#include "base/text.hpp"
#include "platform/socket_send.hpp"

namespace brelvix::testing {

std::optional<std::string> RawAnswer::header(std::string_view name) const {
  // The first match wins, and the comparison is exact, so the name has to be given in lower case.
  for (const auto& [key, value] : headers) {
    if (key == name) return value;
  }
  return std::nullopt;
}

RawConnection::RawConnection(uint16_t port, std::chrono::seconds read_wait)
    : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  if (fd_ < 0) return;
  timeval wait{};
  wait.tv_sec = static_cast<time_t>(read_wait.count());
  ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

RawConnection::~RawConnection() {
  if (fd_ >= 0) ::close(fd_);
}

bool RawConnection::send(std::string_view bytes) { return platform::send_all(fd_, bytes); }

ssize_t RawConnection::read_more() {
  char buffer[16384];
  ssize_t got = 0;
  // A signal that interrupts the wait isn't an end of the connection, so the read starts again.
  do {
    got = ::recv(fd_, buffer, sizeof buffer, 0);
  } while (got < 0 && errno == EINTR);
  if (got > 0) pending_.append(buffer, static_cast<size_t>(got));
  return got;
}

std::optional<RawAnswer> RawConnection::read_answer(bool head) {
  size_t end = 0;
  while ((end = pending_.find("\r\n\r\n")) == std::string::npos) {
    if (read_more() <= 0) return std::nullopt;
  }
  // Keeps the line break of the last header, so the loop below finds an end for every line.
  std::string_view block = std::string_view(pending_).substr(0, end + 2);
  RawAnswer answer;
  size_t line_end = block.find("\r\n");
  std::string_view status_line = block.substr(0, line_end);
  // In "HTTP/1.1 200 OK" the code sits at positions 9 to 11, hence at least twelve characters.
  if (!status_line.starts_with("HTTP/1.") || status_line.size() < 12) return std::nullopt;
  answer.status = std::atoi(std::string(status_line.substr(9, 3)).c_str());
  for (size_t start = line_end + 2; start < block.size();) {
    size_t next = block.find("\r\n", start);
    std::string_view line = block.substr(start, next - start);
    size_t colon = line.find(':');
    if (colon != std::string_view::npos) {
      answer.headers.emplace_back(base::ascii_lower(line.substr(0, colon)), std::string(base::trim(line.substr(colon + 1))));
    }
    start = next + 2;
  }
  pending_.erase(0, end + 4);
  size_t length = 0;
  // An answer to HEAD declares the length of a body that isn't sent; waiting for it would block
  // until the time limit.
  if (auto declared = answer.header("content-length"); declared && !head) length = std::stoul(*declared);
  // Interim answers, 204 and 304 have no body whatever their headers say.
  if (answer.status < 200 || answer.status == 204 || answer.status == 304) length = 0;
  while (pending_.size() < length) {
    if (read_more() <= 0) return std::nullopt;
  }
  answer.body = pending_.substr(0, length);
  pending_.erase(0, length);
  return answer;
}

bool RawConnection::wait_closed() {
  ssize_t got = 0;
  while ((got = read_more()) > 0) pending_.clear();
  // A reset counts as closed; a read that timed out doesn't.
  return got == 0 || errno == ECONNRESET;
}

std::string raw_request(std::string_view method, std::string_view target, uint16_t port, std::string_view token) {
  std::string request = std::string(method) + " " + std::string(target) + " HTTP/1.1\r\nHost: 127.0.0.1:" +
                        std::to_string(port) + "\r\n";
  if (!token.empty()) request += "Cookie: brelvix_token=" + std::string(token) + "\r\n";
  return request + "\r\n";
}

}  // namespace brelvix::testing
