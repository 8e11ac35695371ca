/*
 * Formats ages and remaining times as short texts and picks the CSS class that goes with them.
 * Inputs are in seconds, and the current time is passed in, so equal inputs give equal texts.
 */
#include "domain/chain/map_texts.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "domain/esi_date.hpp"

namespace brelvix::domain {
namespace {

constexpr double HOUR = 3600;
constexpr double END_OF_LIFE_SECONDS = 4 * HOUR;

}  // namespace

std::string duration_text(double seconds) {
  if (seconds >= HOUR) {
    double hours = seconds / HOUR;
    return hours < 10 ? fmt::format("{:.1f}h", hours) : fmt::format("{:.0f}h", hours);
  }
  // Rounding can reach the full hour: 3580 seconds read "60m", not "1.0h".
  return fmt::format("{:.0f}m", std::round(seconds / 60));
}

std::string chain_age_text(double age_seconds) {
  if (age_seconds < 60) return "just now";
  return duration_text(std::max(age_seconds, 0.0)) + " old";
}

std::string_view chain_time_left_class(double left_seconds, bool any_end_of_life) {
  if (left_seconds < HOUR) return "bad";
  if (left_seconds < 4 * HOUR || any_end_of_life) return "warnc";
  return "";
}

HoursLeft link_hours_left(const WhLink& link, double now) {
  double end = link.first_seen + link.life;
  // With a life of 16 hours and a mark set at hour 10, the end moves to hour 14. At hour 12 that
  // leaves "2.0h" with "warn". A NaN mark does not move the end but still counts for the colour
  // below.
  if (link.eol_at && !std::isnan(*link.eol_at)) end = std::min(end, *link.eol_at + END_OF_LIFE_SECONDS);
  double hours = (end - now) / HOUR;
  HoursLeft left;
  if (hours >= 10) {
    left.text = fmt::format("{:.0f}h", hours);
  } else if (hours > 0) {
    left.text = fmt::format("{:.1f}h", hours);
  } else {
    left.text = "0h";
  }
  // Written as a negation so that a NaN time left is also "bad".
  if (link.critical || link.note == NOTE_PROBABLY_COLLAPSED || !(hours >= 1)) {
    left.css = "bad";
  } else if (link.eol_at || link.reduced || hours < 4) {
    left.css = "warn";
  }
  return left;
}

std::string dscan_age_text(double now, double at) {
  // Rounded before the split into hours and minutes, so 119.6 minutes read "2h 0m ago" and the
  // minutes never show 60.
  auto minutes = static_cast<int64_t>(std::round(std::max((now - at) / 60, 0.0)));
  if (minutes < 60) return fmt::format("{}m ago", minutes);
  return fmt::format("{}h {}m ago", minutes / 60, minutes % 60);
}

std::string kill_age_text(double now, std::string_view esi_time) {
  std::optional<double> at = parse_esi_datetime(esi_time);
  if (!at) return {};
  // A kill time in the future counts as 0 hours ago.
  double hours = std::max((now - *at) / HOUR, 0.0);
  if (hours >= 48) return fmt::format("{:.0f} days ago", hours / 24);
  return fmt::format("{:.0f}h ago", hours);
}

std::string format_age_ago(double now, std::string_view esi_time) {
  return fmt::format(" (last one {})", kill_age_text(now, esi_time));
}

}  // namespace brelvix::domain
