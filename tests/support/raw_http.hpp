// A plain loopback TCP connection that sends bytes exactly as given and reads HTTP/1.1 answers
// framed by Content-Length: for tests and benchmarks of the dashboard's own server, where what
// goes over the wire is the point (framing, trickled heads, kept connections).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brelvix::testing {

struct RawAnswer {
  int status = 0;
  std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
  std::string body;

  std::optional<std::string> header(std::string_view name) const;
};

class RawConnection {
 public:
  // Connects to 127.0.0.1 on the port; each read waits at most `read_wait`.
  explicit RawConnection(uint16_t port, std::chrono::seconds read_wait = std::chrono::seconds(30));
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  int fd() const { return fd_; }

  // Writes everything; false once the peer is gone.
  bool send(std::string_view bytes);
  // The next answer (an interim 100 Continue is one), or none when the connection ended or a
  // read waited in vain before it was whole. An answer to HEAD must be read with `head`.
  std::optional<RawAnswer> read_answer(bool head = false);
  // True when the peer has closed the connection, reading past whatever it still sends.
  bool wait_closed();

 private:
  // One read into `pending_`: the bytes read, 0 at the end, below 0 after a failure or a vain
  // wait (errno tells which).
  ssize_t read_more();

  int fd_ = -1;
  std::string pending_;
};

// A GET (or another method without a body) as the dashboard's page sends it: the host, and the
// session cookie when `token` is given.
std::string raw_request(std::string_view method, std::string_view target, uint16_t port, std::string_view token = {});

}  // namespace brelvix::testing
