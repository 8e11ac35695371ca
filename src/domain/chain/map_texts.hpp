// The chain map's short texts of time: a chain's age and time left with the colour they call
// for, the hours left on a hole, and how long ago a d-scan was saved or a kill happened.
#pragma once

#include <string>
#include <string_view>

#include "domain/chain/wh_link.hpp"

namespace brelvix::domain {

// From an hour on "{h}h" (one decimal below 10 hours), else "{m}m" with the minutes rounded.
std::string duration_text(double seconds);

// "just now" below a minute, else "{duration} old".
std::string chain_age_text(double age_seconds);

// "bad" below an hour left, "warnc" below four hours or with an end-of-life mark, else empty.
std::string_view chain_time_left_class(double left_seconds, bool any_end_of_life);

struct HoursLeft {
  std::string text;
  // "bad", "warn" or empty.
  std::string_view css;
};

// The hole's end is its lifetime from first seen, or four hours after an end-of-life mark when
// that comes sooner.
HoursLeft link_hours_left(const WhLink& link, double now);

// "{m}m ago" below an hour, else "{h}h {m}m ago"; a time in the future reads 0m ago.
std::string dscan_age_text(double now, double at);

// "{n} days ago" from 48 hours on, else "{n}h ago"; empty when the ESI time doesn't read.
std::string kill_age_text(double now, std::string_view esi_time);

// " (last one {age})" for the no-kills sentence.
std::string format_age_ago(double now, std::string_view esi_time);

}  // namespace brelvix::domain
