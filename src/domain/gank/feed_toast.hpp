// The toast of a live alert row, as the live feed raises it: "Ganking in {system}, {n} jumps
// from {center}" (or "Possible camp in …" for a camp without ganks) over the counts and the
// time of the last kill. Pure.
#pragma once

#include <string>
#include <string_view>

#include "domain/gank/alert_rows.hpp"

namespace brelvix::domain {

std::string gank_toast_title(const GankAlertRow& row, std::string_view system_name, std::string_view center);

// "{n} gank(s)[, {isk} lost] · {n} CONCORD kill(s) · {n} fight(s) · last HH:MM", the counts only
// when above 0.
std::string gank_toast_body(const GankAlertRow& row);

}  // namespace brelvix::domain
