/*
 * Reads the stored document into typed options and builds the next document from a posted form;
 * building starts by reading, so members missing from the stored value are filled in.
 */
#include "domain/fitting/fitting_last.hpp"

#include <cmath>

#include <nlohmann/json.hpp>

#include "base/text.hpp"
#include "domain/json_fields.hpp"

namespace brelvix::domain {
namespace {

std::string text_or(const nlohmann::json& stored, std::string_view name, std::string_view fallback) {
  const std::string* text = json_text(stored, name);
  return text ? *text : std::string(fallback);
}

double posted_limit(std::string_view posted, double stored) {
  // Text that doesn't read keeps the stored limit: with 5000 stored, "abc" gives 5000, while "-5"
  // reads and gives 0.
  double value = base::parse_finite_f64(posted).value_or(stored);
  // A negative limit, and one that is not a number, mean none.
  return value > 0 ? value : 0;
}

nlohmann::json stored_number(double value) { return std::isfinite(value) ? nlohmann::json(value) : nlohmann::json(); }

}  // namespace

FittingLast read_fitting_last_value(const nlohmann::json& stored) {
  FittingLast last;
  last.eft = text_or(stored, "eft", "");
  last.pilot = text_or(stored, "pilot", ALL_SKILLS_V);
  // The member is its own fallback; text_or returns a new string before the assignment replaces
  // the old one.
  last.options.activity = text_or(stored, "activity", last.options.activity);
  last.options.max_each = json_number(stored, "max_each").value_or(last.options.max_each);
  last.options.budget = json_number(stored, "budget").value_or(last.options.budget);
  return last;
}

nlohmann::json next_fitting_last(const nlohmann::json& stored, const FitCalcForm& form) {
  FittingLast last = read_fitting_last_value(stored);
  const FitTabOptions& options = last.options;
  // A posted empty fit or pilot replaces the stored one, but an empty activity keeps it. Stored
  // members other than these five are dropped.
  return nlohmann::json{{"eft", form.eft.value_or(last.eft)},
                        {"pilot", form.pilot.value_or(last.pilot)},
                        {"activity", form.activity.empty() ? options.activity : form.activity},
                        {"max_each", stored_number(posted_limit(form.max_each, options.max_each))},
                        {"budget", stored_number(posted_limit(form.budget, options.budget))}};
}

}  // namespace brelvix::domain
