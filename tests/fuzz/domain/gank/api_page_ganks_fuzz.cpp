// A zKillboard API page and a killmail of any shape, split at the first line break: the page
// is read with each possible gank joined to that killmail (every third id refused, every
// third failing). A gank kept must be what the entry reads to with the killmail set as its
// "esi", its time in the one form.
#include <simdjson.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "domain/gank/api_page_ganks.hpp"
#include "domain/gank/feed_reading.hpp"
#include "domain/gank/kill_classification.hpp"
#include "domain/json_fields.hpp"

using namespace brelvix::domain;

namespace {

// 0: the killmail can't be read, 1: refused unasked, 2: the input's killmail.
int64_t answer_kind(int64_t killmail_id) { return (killmail_id % 3 + 3) % 3; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t cut = input.find('\n');
  if (cut == std::string_view::npos) return 0;
  std::string_view killmail_text = input.substr(cut + 1);
  nlohmann::json page = nlohmann::json::parse(input.substr(0, cut), nullptr, false);
  if (page.is_discarded()) return 0;
  static simdjson::dom::parser parser;
  simdjson::dom::element killmail;
  bool readable = parser.parse(killmail_text.data(), killmail_text.size()).get(killmail) == simdjson::SUCCESS;
  KillmailSource source = [&](int64_t id, const std::string&) -> std::expected<std::optional<simdjson::dom::element>, std::string> {
    if (answer_kind(id) == 0 || !readable) return std::unexpected(std::string("unreadable"));
    if (answer_kind(id) == 1) return std::nullopt;
    return killmail;
  };
  auto read = read_api_page_ganks(page, source);
  if (!read) return 0;
  if (read->ganks.size() > read->entries) __builtin_trap();
  nlohmann::json esi = nlohmann::json::parse(killmail_text, nullptr, false);
  for (const GankKill& gank : read->ganks) {
    std::string time = gank.time;
    if (!gank_normalise_time(time) || time != gank.time) __builtin_trap();
    if (esi.is_discarded()) continue;
    bool found = false;
    for (const nlohmann::json& entry : page) {
      if (!entry.is_object() || answer_kind(json_integer(entry, "killmail_id").value_or(0)) != 2) continue;
      nlohmann::json joined = entry;
      joined["esi"] = esi;
      std::optional<GankKill> same = gank_is_gank(joined) ? gank_parse_kill(joined) : std::nullopt;
      if (same && gank_normalise_time(same->time) && *same == gank) found = true;
    }
    if (!found) __builtin_trap();
  }
  return 0;
}
