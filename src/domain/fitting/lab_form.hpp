// What the Lab tab reads: its six choices from the page's query, else the stored preference,
// else their defaults; the popular start keys; and ESI's implants answer.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "domain/fitting/form_choices.hpp"
#include "domain/fitting/lab_table.hpp"

namespace brelvix::domain {

inline constexpr std::string_view FITTING_LAB_KEY = "fitting_lab";

// The six choices, the hull read as a signed decimal (0 when it doesn't read); the start as
// given, not yet settled against the hull's setups.
LabForm read_lab_form(const FormQuery& query, const nlohmann::json& pref);
// The stored document: every member a string, the hull as its number reads.
nlohmann::json lab_form_document(const LabForm& form);

// "pve:2" and the like: the kind before the first colon, the rank after it (digits with an
// optional "+"); none without a colon or with another rank.
struct PopularStart {
  std::string kind;
  uint64_t rank = 0;
};
std::optional<PopularStart> parse_popular_start(std::string_view key);

// The integer elements of ESI's implants answer in order; nothing from anything but an array.
std::vector<int64_t> read_implants_answer(const nlohmann::json& answer);

}  // namespace brelvix::domain
