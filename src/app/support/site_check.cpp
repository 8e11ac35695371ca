/*
 * Keeps a local copy of the site's configuration and serves the rest of the program from that
 * copy. run_site_check downloads and parses app.json, attaches a confirmed name for the support
 * character and stores both as one preference. load_site_config reads that preference back without
 * any network access, and support_name and render_community_link are built on it. Both directions
 * start with site_url, so without a usable address nothing is fetched and nothing stored earlier
 * is shown.
 */
#include "app/support/site_check.hpp"

#include <cstdlib>
#include <map>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/support/bounded_fetch.hpp"
#include "app/support/support_build_settings.hpp"
#include "base/format.hpp"
#include "base/text.hpp"
#include "core/config.hpp"
#include "core/esi/esi_client.hpp"
#include "core/log.hpp"
#include "core/settings.hpp"
#include "domain/json_fields.hpp"
#include "domain/support/release_origin.hpp"

namespace brelvix::app {
namespace {

// In seconds. A name confirmed at 1000 is reused up to 87399; at 87400 its age is 86400 and ESI is
// asked again.
constexpr double CONFIRMATION_MAX_AGE = 86400;

using Json = nlohmann::json;

std::optional<Json> fetch_site_config(const std::string& site) {
  auto log = core::log("brelvix::support");
  FetchOptions options{.user_agent = core::default_user_agent(), .timeout = std::chrono::seconds(30),
                       .max_bytes = MAX_SITE_CONFIG_BYTES};
  auto body = fetch_bounded(site + "/app.json", options);
  if (!body) {
    if (body.error().too_big) {
      log->warn("site-check: app.json is too big");
    } else {
      log->info("site-check: {}", body.error().message);
    }
    return std::nullopt;
  }
  // With exceptions turned off, invalid JSON gives a discarded value, which isn't an object, so
  // the next test catches both broken text and JSON of another kind.
  Json config = Json::parse(*body, nullptr, false);
  if (!config.is_object()) {
    log->warn("site-check: app.json is not a JSON object");
    return std::nullopt;
  }
  return config;
}

// A stored value without an id gives an empty optional, which equals no number, so the first check
// ever made doesn't count as confirmed.
bool confirms(const Json& previous, int64_t character_id) {
  return domain::json_integer(previous, "esi_id") == character_id;
}

// Asks ESI for the id's name; keeps an older confirmation of the same id through an outage.
void confirm_support_name(const domain::SupportCharacter& support, const Json& previous, double now, Json& next) {
  auto log = core::log("brelvix::support");
  bool same = confirms(previous, support.character_id);
  auto esi = core::EsiClient::anonymous();
  std::map<int64_t, std::string> names;
  auto resolved = esi ? esi->resolve_names({support.character_id}, names) : std::unexpected(esi.error());
  if (!resolved) {
    log->info("site-check: couldn't check the support character's name: {}", resolved.error().display_text());
    domain::carry_support_name_check(same, previous, next);
    return;
  }
  auto found = names.find(support.character_id);
  if (found == names.end()) {
    log->warn("site-check: ESI doesn't know the support character id");
    // ESI did answer here, so unlike in an outage the older confirmation isn't carried over, and
    // the new value goes out without a name.
    return;
  }
  next["esi_id"] = support.character_id;
  next["esi_name"] = found->second;
  next["esi_at"] = now;
}

}  // namespace

std::optional<std::string> site_url() {
  const char* env = std::getenv("BRELVIX_SITE_URL");
  std::string_view url = base::trim(env ? std::string_view(env) : BUILTIN_SITE_URL);
  while (!url.empty() && url.back() == '/') url.remove_suffix(1);
  // Comparing the address with itself asks only whether it is acceptable as an origin at all.
  if (url.empty() || !domain::same_trusted_origin(url, url)) return std::nullopt;
  return std::string(url);
}

void run_site_check() {
  auto site = site_url();
  if (!site) return;
  auto config = fetch_site_config(*site);
  // Returning before anything is stored keeps the last good configuration through a failed
  // download.
  if (!config) return;
  double now = base::unix_now();
  Json next = {{"at", now}, {"config", *config}};
  domain::SiteConfig read = domain::read_site_config(*config);
  if (read.support) {
    Json previous = core::pref_get("site_config");
    auto confirmed_at = domain::json_number(previous, "esi_at");
    // The saved name is reused only while it belongs to the same character and is fresh enough; a
    // changed id is looked up at once, whatever the age.
    if (confirms(previous, read.support->character_id) && confirmed_at && now - *confirmed_at < CONFIRMATION_MAX_AGE) {
      domain::carry_support_name_check(true, previous, next);
    } else {
      confirm_support_name(*read.support, previous, now, next);
    }
  }
  // A failed store keeps the last good configuration, which is all a retry could give.
  (void)core::pref_put("site_config", next);
}

domain::SiteConfig load_site_config() {
  if (!site_url()) return {};
  Json stored = core::pref_get("site_config");
  const Json* config = domain::json_member(stored, "config");
  domain::SiteConfig site = config ? domain::read_site_config(*config) : domain::SiteConfig{};
  const std::string* name = domain::json_text(stored, "esi_name");
  // The id travels with the name so that a name confirmed for one character can't be shown for
  // another.
  site.support = domain::resolve_support_name(site.support, domain::json_integer(stored, "esi_id"),
                                              name ? std::optional<std::string_view>(*name) : std::nullopt);
  return site;
}

std::optional<std::string> support_name() {
  auto support = load_site_config().support;
  if (!support) return std::nullopt;
  return support->name;
}

std::string render_community_link() {
  auto link = load_site_config().community_link;
  if (!link) return "";
  return fmt::format("<a class=\"btn sm\" href=\"{}\" target=\"_blank\" rel=\"noopener\">Join the Brelvix Discord</a>",
                     base::escape_html(*link));
}

}  // namespace brelvix::app
