// What the Lab and Mining tabs read from a page's query: each value from the query when given,
// else from the tab's stored preference, else its default; the lab's hull and popular start
// keys; the select options both forms draw; and ESI's implants answer.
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

#include "domain/fitting/lab_table.hpp"

namespace brelvix::domain {

using FormQuery = std::map<std::string, std::string, std::less<>>;

inline constexpr std::string_view FITTING_LAB_KEY = "fitting_lab";

// The query's value when present and not empty, else the preference's member when it is a
// JSON string (an empty one counts), else the fallback.
std::string lab_form_value(const FormQuery& query, const nlohmann::json& pref, std::string_view name,
                           std::string_view fallback);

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

struct SelectOption {
  std::string value;
  std::string label;
};
// "<option value=..>" per pair, " selected" on every one whose value is `selected`.
std::string render_select_options(std::span<const SelectOption> options, std::string_view selected);
std::string render_select(std::string_view name, std::string_view options);

// The integer elements of ESI's implants answer in order; nothing from anything but an array.
std::vector<int64_t> read_implants_answer(const nlohmann::json& answer);

}  // namespace brelvix::domain
