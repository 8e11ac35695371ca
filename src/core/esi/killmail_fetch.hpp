// Killmails from ESI by id and hash ("/killmails/{id}/{hash}"), for every feature that has a
// zKillboard list, which carries only those two. A killmail never changes, so each is kept for
// good in the response cache's static table under its path and costs one request ever. The
// hash comes from outside: anything but 40 lower-case hex digits is refused before it can
// reach a path or a key. Bodies are read by simdjson with nlohmann's acceptance.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/esi/esi_client.hpp"
#include "core/esi/static_cache.hpp"

// Callers include <simdjson.h> to use the element read.
namespace simdjson::dom {
class element;
}

namespace brelvix::core {

bool is_killmail_hash(std::string_view hash);

// The path asked of ESI, and the key of the kept answer.
std::string killmail_path(int64_t killmail_id, std::string_view hash);

struct KillmailError {
  // Nothing was asked: an id below 1 or a hash of the wrong form.
  bool refused = false;
  std::string message;
  // The request found ESI down (core/esi/esi_outage.hpp): the killmail is there to read later.
  bool esi_down = false;
};

// Reads one killmail after another on one cache connection and one JSON reader.
class KillmailFetch {
 public:
  // The cache is used only when it opens; without it every killmail is asked of ESI.
  KillmailFetch(const StaticCacheDb& cache, const EsiClient& client);
  ~KillmailFetch();
  KillmailFetch(const KillmailFetch&) = delete;
  KillmailFetch& operator=(const KillmailFetch&) = delete;

  // The killmail, valid until the next call: the kept body, else ESI's answer, kept when it is
  // a JSON object. The error of a failed request is its display text.
  std::expected<simdjson::dom::element, KillmailError> read(int64_t killmail_id, std::string_view hash);

 private:
  struct Reader;
  const EsiClient& client_;
  std::optional<StaticRows> rows_;
  std::unique_ptr<Reader> reader_;
};

}  // namespace brelvix::core
