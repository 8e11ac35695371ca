// Runs the real `brelvix serve` in its own home folder on a free loopback port, waits until
// /health answers, and ends it when the object goes.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace brelvix::testing {

// A port that nothing listened on a moment ago.
uint16_t free_loopback_port();

// The folder of the built programs: BRELVIX_BIN_DIR, set by the test runner, else this
// program's own folder.
std::filesystem::path program_dir();

class ServeProcess {
 public:
  // Starts the server with BRELVIX_HOME=`home` on a free port.
  explicit ServeProcess(const std::filesystem::path& home);
  ~ServeProcess();
  ServeProcess(const ServeProcess&) = delete;
  ServeProcess& operator=(const ServeProcess&) = delete;

  uint16_t port() const { return port_; }
  const std::string& token() const { return token_; }
  pid_t pid() const { return pid_; }
  std::string base_url() const;

  // Waits for the process to end by itself; true when it did within the time.
  bool wait_for_exit(int timeout_ms);

 private:
  pid_t pid_ = -1;
  uint16_t port_ = 0;
  std::string token_;
};

}  // namespace brelvix::testing
