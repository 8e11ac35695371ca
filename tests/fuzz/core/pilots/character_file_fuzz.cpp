// The character file may hold anything a crash, an editor or another build left there. What
// reads as pilots must write out and read back as the same pilots.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "core/pilots/character_file.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Sealing makes a key file; keep it away from the user's own.
  auto dir = std::filesystem::temp_directory_path() / "brelvix-character-file-fuzz";
  std::filesystem::create_directories(dir);
  ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto pilots = brelvix::core::read_character_text(text);
  if (!pilots) return 0;
  auto written = brelvix::core::character_file_text(*pilots);
  if (!written) __builtin_trap();
  auto again = brelvix::core::read_character_text(*written);
  if (!again || *again != *pilots) __builtin_trap();
  return 0;
}
