/*
 * Checks ESI's online flag against the last downtime, so that a login from before it doesn't count
 * as a running session.
 */
#include "domain/pilot/online_answer.hpp"

#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "domain/esi_date.hpp"
#include "domain/json_fields.hpp"

namespace brelvix::domain {

double latest_downtime(double now) {
  constexpr double DAY = 86400;
  // Shifting by 39600 s puts the day boundary at 11:00: 100000 gives 39600, 39600 gives itself,
  // and 30000 floors to -1 day, giving -46800.
  return std::floor((now - DAILY_DOWNTIME_SECOND_OF_DAY) / DAY) * DAY + DAILY_DOWNTIME_SECOND_OF_DAY;
}

bool read_pilot_online(const nlohmann::json& answer, double now) {
  const nlohmann::json* online = json_member(answer, "online");
  if (!online || !online->is_boolean() || !online->get<bool>()) return false;
  const std::string* last_login = json_text(answer, "last_login");
  std::optional<double> logged_in = last_login ? parse_esi_datetime(*last_login) : std::nullopt;
  return !logged_in || *logged_in >= latest_downtime(now);
}

}  // namespace brelvix::domain
