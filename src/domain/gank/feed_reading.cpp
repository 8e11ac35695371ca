/*
 * Checks the feed's number and turns a package into records whose times can be compared. The
 * package is tried as each kind of record separately, so one kill may fill several fields, and
 * every record found goes through the same time check.
 */
#include "domain/gank/feed_reading.hpp"

#include <simdjson.h>

#include <nlohmann/json.hpp>

#include "domain/esi_date.hpp"
#include "domain/gank/kill_classification.hpp"
#include "domain/gank/records_json.hpp"
#include "domain/json_fields.hpp"

namespace brelvix::domain {
namespace {

// The kill when its time reads, with the time made the one form.
template <class Kill>
std::optional<Kill> with_normal_time(std::optional<Kill> kill) {
  if (!kill || !gank_normalise_time(kill->time)) return std::nullopt;
  return kill;
}

}  // namespace

std::optional<int64_t> read_feed_sequence(const nlohmann::json& answer) {
  std::optional<int64_t> sequence = json_integer(answer, "sequence");
  if (!sequence || *sequence < 1) return std::nullopt;
  return sequence;
}

FeedPackage read_feed_package(const simdjson::dom::element& package) {
  FeedPackage read;
  // gank_parse_kill reads any kill, gank or not, so the test must come first; the two parsers
  // below do their own classifying.
  if (gank_is_gank(package)) read.gank = with_normal_time(gank_parse_kill(package));
  read.concorded = with_normal_time(gank_parse_concorded(package));
  read.fight = with_normal_time(gank_parse_fight(package));
  return read;
}

bool gank_normalise_time(std::string& time) {
  std::optional<double> at = parse_esi_datetime(time);
  if (!at) return false;
  time = iso_utc_from_secs(*at);
  return true;
}

}  // namespace brelvix::domain
