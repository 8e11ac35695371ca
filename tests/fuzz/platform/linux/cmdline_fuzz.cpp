// A process's command line is whatever the program was started with; the first byte picks
// which executable name it is read for.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/process.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr std::string_view executables[] = {"wine64-preloader", "wine", "exefile.exe", "bash"};
  if (size == 0) return 0;
  std::string_view executable = executables[data[0] % 4];
  std::string_view cmdline(reinterpret_cast<const char*>(data + 1), size - 1);
  auto name = brelvix::platform::image_name_from_cmdline(executable, cmdline);
  if (name.size() > cmdline.size() + executable.size()) __builtin_trap();
  if (name.find('\0') != std::string::npos || name.find('/') != std::string::npos) __builtin_trap();
  return 0;
}
