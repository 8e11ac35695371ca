/*
 * Builds small HTML pieces for lists of fits: a line of counted names, the word for an activity,
 * and a form that posts a fit.
 */
#include "app/fitting/fit_rows.hpp"

#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "base/format.hpp"

namespace brelvix::app {

std::string counted_names_line(std::string_view label, std::span<const NamedCount> entries) {
  std::vector<std::string> shown;
  for (const NamedCount& entry : entries) {
    shown.push_back(entry.count >= 2 ? fmt::format("{}&times; {}", entry.count, base::escape_html(entry.name))
                                     : base::escape_html(entry.name));
  }
  return fmt::format(R"(<span class="muted">{}:</span> {})", label, fmt::join(shown, ", "));
}

// Every activity other than PvP and mining reads as PvE.
std::string_view looks_like_text(domain::FitActivity activity) {
  switch (activity.value) {
    case domain::FitActivity::pvp: return "PvP";
    case domain::FitActivity::mining: return "Mining";
    default: return "PvE";
  }
}

// The fit text spans several lines and may hold quotes, so it is escaped to stay whole inside the
// value attribute. The button text goes in as given.
std::string open_in_fittings_form(std::string_view eft, std::string_view pilot, std::string_view button) {
  return fmt::format(
      R"(<form method="post" action="/fittings/calc" class="inline"><input type="hidden" name="eft" value="{}"><input type="hidden" name="pilot" value="{}"><button class="btn sm">{}</button></form>)",
      base::escape_html(eft), base::escape_html(pilot), button);
}

}  // namespace brelvix::app
