#include "domain/fitting/lab_form.hpp"

#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "base/format.hpp"
#include "base/text.hpp"

namespace brelvix::domain {

std::string lab_form_value(const FormQuery& query, const nlohmann::json& pref, std::string_view name,
                           std::string_view fallback) {
  if (auto given = query.find(name); given != query.end() && !given->second.empty()) return given->second;
  if (pref.is_object()) {
    if (auto stored = pref.find(name); stored != pref.end() && stored->is_string()) return stored->get<std::string>();
  }
  return std::string(fallback);
}

LabForm read_lab_form(const FormQuery& query, const nlohmann::json& pref) {
  LabForm form;
  form.hull = base::parse_i64(lab_form_value(query, pref, "hull", "0")).value_or(0);
  form.start = lab_form_value(query, pref, "start", "");
  form.pilot = lab_form_value(query, pref, "pilot", "all5");
  form.activity = lab_form_value(query, pref, "activity", "auto");
  form.faction = lab_form_value(query, pref, "faction", "all");
  form.implants = lab_form_value(query, pref, "implants", "none");
  return form;
}

nlohmann::json lab_form_document(const LabForm& form) {
  return {{"hull", std::to_string(form.hull)}, {"start", form.start},     {"pilot", form.pilot},
          {"activity", form.activity},         {"faction", form.faction}, {"implants", form.implants}};
}

std::optional<PopularStart> parse_popular_start(std::string_view key) {
  size_t colon = key.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  auto rank = base::parse_unsigned(key.substr(colon + 1), std::numeric_limits<uint64_t>::max());
  if (!rank) return std::nullopt;
  return PopularStart{std::string(key.substr(0, colon)), *rank};
}

std::string render_select_options(std::span<const SelectOption> options, std::string_view selected) {
  std::string out;
  for (const SelectOption& option : options) {
    out += fmt::format(R"(<option value="{}"{}>{}</option>)", base::escape_html(option.value),
                       option.value == selected ? " selected" : "", base::escape_html(option.label));
  }
  return out;
}

std::string render_select(std::string_view name, std::string_view options) {
  return fmt::format(R"x(<select name="{}" onchange="this.form.submit()">{}</select>)x", name, options);
}

std::vector<int64_t> read_implants_answer(const nlohmann::json& answer) {
  std::vector<int64_t> implants;
  if (!answer.is_array()) return implants;
  for (const nlohmann::json& element : answer) {
    if (element.is_number_integer()) {
      if (element.is_number_unsigned() &&
          element.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
        continue;
      }
      implants.push_back(element.get<int64_t>());
    }
  }
  return implants;
}

}  // namespace brelvix::domain
