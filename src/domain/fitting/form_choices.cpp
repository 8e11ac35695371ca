/*
 * Picks a form value from the query, the stored choices or a default, and builds a select's markup
 * from option pairs.
 */
#include "domain/fitting/form_choices.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "base/format.hpp"

namespace brelvix::domain {

std::string form_value_or_pref(const FormQuery& query, const nlohmann::json& stored, std::string_view name,
                               std::string_view fallback) {
  if (auto given = query.find(name); given != query.end() && !given->second.empty()) return given->second;
  if (stored.is_object()) {
    // The type is tested first because get throws when asked for a string from a number or null.
    if (auto member = stored.find(name); member != stored.end() && member->is_string()) {
      return member->get<std::string>();
    }
  }
  return std::string(fallback);
}

std::string render_select_options(std::span<const SelectOption> options, std::string_view selected) {
  std::string html;
  for (const SelectOption& option : options) {
    html += fmt::format(R"(<option value="{}"{}>{}</option>)", base::escape_html(option.value),
                        option.value == selected ? " selected" : "", base::escape_html(option.label));
  }
  return html;
}

std::string render_select(std::string_view name, std::string_view options) {
  // The html delimiter is needed because the bracket and quote after submit( would end a plain raw
  // string. The options go in unescaped, so they must be finished markup such as
  // render_select_options returns.
  return fmt::format(R"html(<select name="{}" onchange="this.form.submit()">{}</select>)html", name, options);
}

}  // namespace brelvix::domain
