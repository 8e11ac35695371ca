// The player's planetary-industry choices as stored in the "pi" preference (systems, system
// finder filters, extraction per head, customs office taxes, extractor program length) and
// the lenient reader that the PI page, the PI scan, the colony record and the settings
// actions use: a missing, mistyped or out-of-range value falls back to its default or limit.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brelvix::domain {

// One system's overrides of the general figures.
struct PiSystemTerms {
  std::optional<double> tax;       // customs office owner's tax as a fraction
  std::optional<double> per_head;  // units per extractor head an hour
};

struct PiSettings {
  std::vector<std::string> systems;                   // the player's order; duplicates kept
  std::map<std::string, PiSystemTerms> system_terms;  // keyed by pi_system_key
  std::map<int64_t, double> planet_tax;               // planet id to owner's tax as a fraction
  double min_sec = 0.5;
  uint32_t max_jumps = 15;  // 0: any distance
  double per_head = 400;    // high security
  double per_head_low = 400;
  double per_head_null = 400;
  double tax = 0.1;
  double visit_days = 7;
};

// Reads the stored "pi" document; anything but a JSON object gives every default.
PiSettings pi_settings_from_json(const nlohmann::json& stored);

// The key under which a system's terms are kept: its name lower-cased, so stored names match
// whatever their case.
std::string pi_system_key(std::string_view system_name);

}  // namespace brelvix::domain
