/*
 * Translates between the Lab tab's texts and typed values: choices into a form and back into a
 * stored document, a start key into kind and rank, an implants answer into integers.
 */
#include "domain/fitting/lab_form.hpp"

#include <limits>

#include <nlohmann/json.hpp>

#include "base/text.hpp"

namespace brelvix::domain {

LabForm read_lab_form(const FormQuery& query, const nlohmann::json& pref) {
  LabForm form;
  // A given but unreadable hull doesn't fall back to the stored one: "abc" in the query wins over
  // the preference and then reads as 0.
  form.hull = base::parse_i64(form_value_or_pref(query, pref, "hull", "0")).value_or(0);
  form.start = form_value_or_pref(query, pref, "start", "");
  form.pilot = form_value_or_pref(query, pref, "pilot", "all5");
  form.activity = form_value_or_pref(query, pref, "activity", "auto");
  form.faction = form_value_or_pref(query, pref, "faction", "all");
  form.implants = form_value_or_pref(query, pref, "implants", "none");
  return form;
}

nlohmann::json lab_form_document(const LabForm& form) {
  // The hull is written as a string because form_value_or_pref skips stored members that aren't
  // strings.
  return {{"hull", std::to_string(form.hull)}, {"start", form.start},     {"pilot", form.pilot},
          {"activity", form.activity},         {"faction", form.faction}, {"implants", form.implants}};
}

std::optional<PopularStart> parse_popular_start(std::string_view key) {
  size_t colon = key.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  // A second colon stays in the rank text, so "pve:2:3" has no readable rank.
  auto rank = base::parse_unsigned(key.substr(colon + 1), std::numeric_limits<uint64_t>::max());
  if (!rank) return std::nullopt;
  return PopularStart{std::string(key.substr(0, colon)), *rank};
}

std::vector<int64_t> read_implants_answer(const nlohmann::json& answer) {
  std::vector<int64_t> implants;
  if (!answer.is_array()) return implants;
  for (const nlohmann::json& element : answer) {
    if (element.is_number_integer()) {
      // An unsigned value above the int64_t maximum would turn negative in the conversion below,
      // so it is left out.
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
