// Runs a built program of ours (BRELVIX_BIN_DIR) with this process's environment, arguments
// passed as they are (no shell), and collects what it prints.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace brelvix::testing {

struct ProgramResult {
  int code;  // the exit code; -1 when it did not exit normally
  std::string out;
  std::string err;
};

class ProgramProcess {
 public:
  ProgramProcess(const std::string& program, std::vector<std::string> args);
  ~ProgramProcess();
  ProgramProcess(const ProgramProcess&) = delete;
  ProgramProcess& operator=(const ProgramProcess&) = delete;

  // Reads standard output until it holds `count` lines (or the program closed it).
  std::string read_lines(size_t count);

  // Waits for the program to end and returns everything it printed.
  ProgramResult finish();

  // Sends `signal` and waits up to `limit` for the program to end: its wait status, or none
  // when it was still running (it is then killed). What it printed is dropped.
  std::optional<int> stop(int signal, std::chrono::milliseconds limit);

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;
  std::string out_seen_;
  std::string err_seen_;
};

// Runs `brelvix` with the arguments to its end.
ProgramResult run_brelvix(std::vector<std::string> args);

}  // namespace brelvix::testing
