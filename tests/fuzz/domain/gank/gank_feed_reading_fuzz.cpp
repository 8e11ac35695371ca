// Live feed answers of any shape. The packages are read with simdjson, every other caller
// reads the same entries with nlohmann: where both take the text they must classify it alike,
// and whatever the package reading keeps has a killmail id and its time in the one form.
#include <simdjson.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "domain/gank/feed_reading.hpp"
#include "domain/gank/kill_classification.hpp"

using namespace brelvix::domain;

namespace {

template <class Kill>
void check_kept(const std::optional<Kill>& kill) {
  if (!kill) return;
  std::string time = kill->time;
  if (kill->killmail_id == 0 || !gank_normalise_time(time) || time != kill->time) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nlohmann::json one = nlohmann::json::parse(data, data + size, nullptr, false);
  if (!one.is_discarded()) {
    if (auto sequence = read_feed_sequence(one); sequence && *sequence < 1) __builtin_trap();
  }
  static simdjson::dom::parser parser;
  simdjson::dom::element other;
  if (parser.parse(reinterpret_cast<const char*>(data), size).get(other) != simdjson::SUCCESS) return 0;
  FeedPackage package = read_feed_package(other);
  check_kept(package.gank);
  check_kept(package.concorded);
  check_kept(package.fight);
  if (package.gank && package.fight) __builtin_trap();
  if (one.is_discarded()) return 0;
  if (gank_is_gank(other) != gank_is_gank(one) || gank_parse_kill(other) != gank_parse_kill(one) ||
      gank_parse_fight(other) != gank_parse_fight(one) || gank_parse_concorded(other) != gank_parse_concorded(one)) {
    __builtin_trap();
  }
  return 0;
}
