#include "platform/listener_owner.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <unistd.h>

#include "base/text.hpp"

namespace brelvix::platform {
namespace {

constexpr std::string_view TCP_LISTEN_STATE = "0A";

std::optional<uint64_t> parse_hex(std::string_view text) {
  if (text.empty() || text.size() > 16) return std::nullopt;
  uint64_t value = 0;
  for (char c : text) {
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<uint64_t>(digit);
  }
  return value;
}

// The kernel prints the address as the raw network-order word read in host order, so the
// comparison is with the same word, whatever this machine's byte order.
bool is_loopback_or_any(uint64_t address) {
  return address == htonl(INADDR_LOOPBACK) || address == htonl(INADDR_ANY);
}

// The socket inode of the first IPv4 listener on the port, in table order.
std::optional<std::string> listener_inode(uint16_t port) {
  std::ifstream table("/proc/net/tcp");
  std::string line;
  std::getline(table, line);  // the column names
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state, queues, timer, retransmits, uid, timeouts, inode;
    if (!(fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeouts >> inode)) {
      continue;
    }
    if (state != TCP_LISTEN_STATE) continue;
    auto colon = local.find(':');
    if (colon == std::string::npos) continue;
    auto address = parse_hex(std::string_view(local).substr(0, colon));
    auto local_port = parse_hex(std::string_view(local).substr(colon + 1));
    if (!address || !local_port || *local_port != port || !is_loopback_or_any(*address)) continue;
    return inode;
  }
  return std::nullopt;
}

bool process_holds_socket(const std::filesystem::path& fd_dir, const std::string& socket_link) {
  std::error_code error;
  for (std::filesystem::directory_iterator it(fd_dir, error), end; !error && it != end; it.increment(error)) {
    std::error_code link_error;
    auto target = std::filesystem::read_symlink(it->path(), link_error);
    if (!link_error && target.native() == socket_link) return true;
  }
  return false;
}

}  // namespace

std::optional<uint32_t> find_listening_pid(uint16_t port) {
  auto inode = listener_inode(port);
  if (!inode) return std::nullopt;
  std::string socket_link = "socket:[" + *inode + "]";
  // The common question is "is it mine?", answered without walking every process.
  if (process_holds_socket("/proc/self/fd", socket_link)) return static_cast<uint32_t>(::getpid());
  std::error_code error;
  for (std::filesystem::directory_iterator it("/proc", error), end; !error && it != end; it.increment(error)) {
    auto pid = base::parse_unsigned(it->path().filename().native(), UINT32_MAX);
    if (!pid || *pid == 0) continue;
    if (process_holds_socket(it->path() / "fd", socket_link)) return static_cast<uint32_t>(*pid);
  }
  return std::nullopt;
}

}  // namespace brelvix::platform
