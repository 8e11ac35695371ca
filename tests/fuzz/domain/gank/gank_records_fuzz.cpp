// Stored gank watch documents of any shape: the settings, the working memory with its salvage
// of our marks, and a gank's attackers. Whatever reads must write out and read back the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "domain/gank/records_json.hpp"

using namespace brelvix::domain;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto cfg = parse_gank_cfg(text); cfg && parse_gank_cfg(serialize_gank_cfg(*cfg).dump()) != cfg) {
    __builtin_trap();
  }
  if (auto state = parse_gank_state(text)) {
    if (read_stored_gank_state(text) != *state) __builtin_trap();
    // The parser takes only UTF-8, so every text writes out unchanged.
    if (parse_gank_state(serialize_gank_state(*state).dump()) != state) __builtin_trap();
  }
  // A broken State keeps nothing but our marks.
  State salvaged = read_stored_gank_state(text);
  salvaged.applied.clear();
  if (!parse_gank_state(text) && salvaged != State{}) __builtin_trap();
  if (auto attackers = parse_attackers_text(text);
      attackers && parse_attackers_text(attackers_json_text(*attackers)) != attackers) {
    __builtin_trap();
  }
  return 0;
}
