/*
 * Renders the nearest scouted connections for a set of starting systems. The list comes from the
 * cache if it can, otherwise from one HTTP request whose failure is kept in a process-wide record
 * guarded by a mutex. panel_body then needs the star map and at least one origin, and stops with a
 * short message at whichever is missing first. Each origin gets its own table, built from a gate
 * search out of that system.
 */
#include "app/chain/scout_connections.hpp"

#include <algorithm>
#include <chrono>
#include <mutex>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/industry/industry_scan_thread.hpp"
#include "base/format.hpp"
#include "core/build_settings.hpp"
#include "core/config.hpp"
#include "core/esi/static_cache.hpp"
#include "core/http/http_client.hpp"
#include "core/pilots/character_store.hpp"
#include "domain/chain/gate_walks.hpp"

namespace brelvix::app {
namespace {

constexpr std::string_view CACHE_KEY = "evescout:signatures";
constexpr std::chrono::seconds REQUEST_TIMEOUT{15};

// The last failure, shared by all threads, so read or change its fields only with the lock held. A
// time of 0 means no failure, because its age is then far above the limit.
struct FailureMemory {
  std::mutex lock;
  double at = 0;
  std::string message;
};

FailureMemory& failure_memory() {
  // A function-local static is built once, on first use, even when several threads arrive
  // together.
  static FailureMemory memory;
  return memory;
}

// Records the failure and returns the same text for the caller to pass on. It takes the lock
// itself, so it must not be called while that lock is held.
std::string failed(std::string_view reason) {
  std::string message = fmt::format("EVE-Scout didn't answer: {}", reason);
  FailureMemory& memory = failure_memory();
  std::lock_guard held(memory.lock);
  memory.at = base::unix_now();
  memory.message = message;
  return message;
}

// Every way this can fail goes through failed(), so a refused connection, an error status and an
// unreadable body all start the same waiting time.
std::expected<nlohmann::json, std::string> request_signatures() {
  core::http::Request request;
  request.url = core::service_base_url(core::Service::EveScout) + "/v2/public/signatures";
  request.user_agent = core::default_user_agent();
  request.timeouts.overall = REQUEST_TIMEOUT;
  auto response = core::http::send(request);
  if (!response) return std::unexpected(failed(response.error().message));
  if (response->status >= 400) {
    auto error = core::http::status_error(response->status, request.url);
    return std::unexpected(failed(error ? error->message : fmt::format("HTTP status {}", response->status)));
  }
  // With exceptions turned off, a bad body yields a discarded value instead of a throw, and the
  // next line tests for it.
  nlohmann::json body = nlohmann::json::parse(response->body, nullptr, false);
  if (body.is_discarded()) return std::unexpected(failed("the answer isn't JSON"));
  return body;
}

struct Origin {
  std::string label;
  int64_t system = 0;
};

std::string system_name(const domain::StarMap& map, int64_t id) {
  const domain::StarSystem* system = map.system(id);
  return system ? system->name : std::to_string(id);
}

// The industry home comes first, then the online pilots in the store's order. If the store can't
// be loaded, the home alone is still returned.
std::vector<Origin> scout_origins(const ChainSources& sources, const domain::StarMap& map) {
  std::vector<Origin> origins;
  if (std::optional<int64_t> home = industry_home_system()) {
    origins.push_back({fmt::format("Home ({})", system_name(map, *home)), *home});
  }
  auto store = core::load_character_store();
  if (!store) return origins;
  std::unordered_set<int64_t> online = presence_snapshot(*sources.live);
  for (const core::Character& pilot : store->list()) {
    if (!online.contains(pilot.character_id)) continue;
    std::optional<int64_t> system = presence_current_system(pilot.character_id, *sources.live);
    // Each system is listed once. Two pilots sitting in the home system add nothing, and of two
    // pilots together elsewhere only the first gives its name to the table.
    if (!system || std::ranges::any_of(origins, [&](const Origin& o) { return o.system == *system; })) continue;
    origins.push_back({fmt::format("{} ({})", pilot.name, system_name(map, *system)), *system});
  }
  return origins;
}

std::string origin_part(const Origin& origin, std::span<const domain::ScoutSignature> signatures,
                        const domain::StarMap& map) {
  // The search stops at the jump limit, so connections further out have no distance to be ranked
  // by and the origin may end up with none.
  auto jumps = domain::chain_gate_bfs(map, origin.system, SCOUT_JUMP_LIMIT);
  auto nearest = domain::nearest_scout_connections(signatures, jumps, SCOUT_ROWS);
  std::string part = fmt::format("<h3>{}</h3>", base::escape_html(origin.label));
  if (nearest.empty()) return part + fmt::format("<p class=\"muted small\">Nothing within {} jumps.</p>", SCOUT_JUMP_LIMIT);
  return part +
         "<table><thead><tr><th>To</th><th>Exit system</th><th class=\"num\">Jumps</th>"
         "<th>Signature here → there</th><th>Up to</th><th class=\"num\">Left</th></tr></thead><tbody>" +
         domain::render_scout_rows(nearest) + "</tbody></table>";
}

// The note is added as ready HTML, without escaping, and only when the list and the map are both
// there. Error text from the request is escaped, as it can carry outside wording.
std::string panel_body(const ChainSources& sources, std::string_view unlocated) {
  auto signatures = fetch_scout_signatures();
  if (!signatures) return fmt::format("<p class=\"warnc\">{}</p>", base::escape_html(signatures.error()));
  auto map = sources.star_map();
  if (!map) return "<p class=\"muted\">The star map isn't loaded yet.</p>";
  std::vector<Origin> origins = scout_origins(sources, *map);
  // While ESI is down the pilots' systems are missing for that reason, not for want of a login.
  if (origins.empty() && unlocated.empty()) {
    return "<p class=\"muted\">Set an Industry home or log a pilot in to see the nearest connections.</p>";
  }
  std::string body;
  for (const Origin& origin : origins) body += origin_part(origin, *signatures, *map);
  return body + std::string(unlocated);
}

}  // namespace

std::expected<std::vector<domain::ScoutSignature>, std::string> fetch_scout_signatures() {
  core::StaticCacheDb cache = core::open_static_cache();
  // A cache that can't be read counts as a miss, as does an absent entry. The cached value is the
  // raw answer, so it is parsed again on each read. Being tested first, a cached list wins over a
  // remembered failure.
  if (auto cached = core::ttl_get(cache, std::string(CACHE_KEY)); cached && *cached) {
    return domain::parse_scout_signatures(**cached);
  }
  {
    FailureMemory& memory = failure_memory();
    // The lock is held for this block only. request_signatures may call failed(), which takes the
    // same non-recursive mutex, so the block must end before the request.
    std::lock_guard held(memory.lock);
    // For a failure at second 1000, calls up to 1119 repeat its message and a call at 1120 sends a
    // new request.
    if (base::unix_now() - memory.at < SCOUT_FAILURE_SECONDS) return std::unexpected(memory.message);
  }
  auto body = request_signatures();
  if (!body) return std::unexpected(body.error());
  (void)core::ttl_put(cache, std::string(CACHE_KEY), *body, SCOUT_CACHE_SECONDS);
  return domain::parse_scout_signatures(*body);
}

void scout_failure_forget() {
  FailureMemory& memory = failure_memory();
  std::lock_guard held(memory.lock);
  memory.at = 0;
  memory.message.clear();
}

std::string render_scout_connections(const ChainSources& sources, std::string_view unlocated_note) {
  // The "5 minutes" in this text is written by hand and has to follow SCOUT_CACHE_SECONDS.
  return fmt::format(
      "<section class=\"panel\"><header><h2>Thera &amp; Turnur</h2><span class=\"sub\">nearest connections, from "
      "EVE-Scout</span></header><div class=\"scroll body\">{}<br>        <p class=\"muted small\">Jumps are stargate "
      "jumps to the exit system, shortest route at any security. Signatures, ship size, and time left as EVE-Scout's "
      "scouts reported them (refreshed every 5 minutes); scan to confirm before you jump. Data: <a href=\"{}\" "
      "target=\"_blank\" rel=\"noopener\">EVE-Scout</a>.</p></div></section>",
      panel_body(sources, unlocated_note), base::escape_html(core::EVE_SCOUT_WEBSITE_URL));
}

}  // namespace brelvix::app
