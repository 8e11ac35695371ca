// What the fittings screen's Lab and Mining forms share: each value from the page's query when
// given, else from the tab's stored choices, else its default; and the selects they draw.
#pragma once

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace brelvix::domain {

using FormQuery = std::map<std::string, std::string, std::less<>>;

// The query's value when present and not empty; else the stored member when it is a JSON
// string (an empty one too); else the fallback.
std::string form_value_or_pref(const FormQuery& query, const nlohmann::json& stored, std::string_view name,
                               std::string_view fallback);

struct SelectOption {
  std::string value;
  std::string label;
};

// "<option value=..>" per pair, values and labels escaped, " selected" on every one whose value
// is `selected` byte for byte.
std::string render_select_options(std::span<const SelectOption> options, std::string_view selected);

// A select that submits its form when changed.
std::string render_select(std::string_view name, std::string_view options);

}  // namespace brelvix::domain
