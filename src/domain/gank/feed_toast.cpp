/*
 * Words one alert row as a toast: the title says what happens where, the body joins the counts
 * with the time of the last kill.
 */
#include "domain/gank/feed_toast.hpp"

#include <vector>

#include <fmt/format.h>

#include "base/format.hpp"

namespace brelvix::domain {
namespace {

std::string_view plural(uint64_t count) { return count == 1 ? "" : "s"; }

}  // namespace

std::string gank_toast_title(const GankAlertRow& row, std::string_view system_name, std::string_view center) {
  // CONCORD kills alone are enough for "Ganking"; a row with neither them nor ganks is a possible
  // camp.
  bool camp_only = row.ganks == 0 && row.concord_kills == 0;
  return fmt::format("{} in {}, {} jump{} from {}", camp_only ? "Possible camp" : "Ganking", system_name, row.jumps,
                     plural(row.jumps), center);
}

std::string gank_toast_body(const GankAlertRow& row) {
  std::vector<std::string> parts;
  if (row.ganks > 0) {
    std::string lost = row.isk_lost > 0 ? fmt::format(", {} lost", base::format_compact_number(row.isk_lost)) : "";
    parts.push_back(fmt::format("{} gank{}{}", row.ganks, plural(row.ganks), lost));
  }
  if (row.concord_kills > 0) parts.push_back(fmt::format("{} CONCORD kill{}", row.concord_kills, plural(row.concord_kills)));
  if (row.fights > 0) parts.push_back(fmt::format("{} fight{}", row.fights, plural(row.fights)));
  // In YYYY-MM-DDTHH:MM:SSZ the five characters from index 11 are HH:MM. The size check keeps
  // substr from throwing on a short text, which shows no time.
  parts.push_back("last " + (row.last.size() >= 16 ? row.last.substr(11, 5) : std::string()));
  std::string body;
  for (const std::string& part : parts) body += (body.empty() ? "" : " · ") + part;
  return body;
}

}  // namespace brelvix::domain
