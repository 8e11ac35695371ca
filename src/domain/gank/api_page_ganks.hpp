// The ganks of one page of zKillboard's API lists (a system's ganks, a region's high-sec
// kills). The entries carry only a killmail's id and hash with zKillboard's figures; the
// killmail comes from ESI through the caller's source. Pure: the caller fetches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "domain/gank/records.hpp"

// Callers include <simdjson.h> to hand an element.
namespace simdjson::dom {
class element;
}

namespace brelvix::domain {

// The killmail of an id and hash, valid until the next call; none when the source refuses
// them unasked; the error text when it can't be read.
using KillmailSource =
    std::function<std::expected<std::optional<simdjson::dom::element>, std::string>(int64_t killmail_id,
                                                                                    const std::string& hash)>;

struct ApiPageGanks {
  size_t entries = 0;  // every element of the page, whatever it holds
  std::vector<GankKill> ganks;  // in page order, times in the one form
};

// An entry that can't be a gank (gank_may_be_gank) costs no killmail; one without an integer
// id and a text hash, or whose killmail the source refuses, is passed over, as is a gank whose
// time doesn't read. A killmail that can't be read ends the page as "killmail {id}: {error}".
// Anything but an array has no entries.
std::expected<ApiPageGanks, std::string> read_api_page_ganks(const nlohmann::json& page, const KillmailSource& killmails);

}  // namespace brelvix::domain
