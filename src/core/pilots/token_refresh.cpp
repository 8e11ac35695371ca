#include "core/pilots/token_refresh.hpp"

#include <map>
#include <memory>
#include <mutex>

#include <sys/stat.h>

#include <fmt/format.h>

#include "base/clock.hpp"
#include "core/config.hpp"
#include "core/pilots/character_store.hpp"

namespace brelvix::core {
namespace {

using Json = nlohmann::json;

constexpr double EXPIRY_MARGIN_SECONDS = 60;
constexpr double COOL_DOWN_SECONDS = 60;
constexpr std::chrono::seconds REFRESH_LOCK_WAIT{10};

// One lock per pilot, held over the whole refresh (request included); shared handles, so a
// lock outlives the map's own lock.
std::mutex refresh_locks_mutex;
std::map<int64_t, std::shared_ptr<std::mutex>> refresh_locks;

// When each pilot's last refresh request failed, in Unix seconds; this process only.
std::mutex refresh_failures_mutex;
std::map<int64_t, double> refresh_failures;

std::shared_ptr<std::mutex> refresh_lock_of(int64_t id) {
  std::lock_guard lock(refresh_locks_mutex);
  auto& entry = refresh_locks[id];
  if (!entry) entry = std::make_shared<std::mutex>();
  return entry;
}

std::optional<double> last_failure(int64_t id) {
  std::lock_guard lock(refresh_failures_mutex);
  auto found = refresh_failures.find(id);
  if (found == refresh_failures.end()) return std::nullopt;
  return found->second;
}

void set_failure(int64_t id, std::optional<double> at) {
  std::lock_guard lock(refresh_failures_mutex);
  if (at) refresh_failures[id] = *at;
  else refresh_failures.erase(id);
}

bool usable(const Character& pilot, double now) {
  return !pilot.access_token.empty() && now < pilot.expires_at - EXPIRY_MARGIN_SECONDS;
}

// The character file as a call last read it. Reading it means opening every sealed token, and
// the tracker asks for each pilot's token every few seconds: a pilot's good token is kept
// while the file stays the one it came from (a sign-in, a removal or another process's
// refresh replaces the file, and the next call reads it again).
struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  int64_t modified_ns = 0;
  bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> stamp_of(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileStamp{info.st_dev, info.st_ino, info.st_size,
                   int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec};
}

struct KeptToken {
  std::filesystem::path path;
  FileStamp stamp;
  Character pilot;
};

std::mutex kept_tokens_mutex;
std::map<int64_t, KeptToken> kept_tokens;

std::optional<std::string> kept_token(int64_t id, const std::filesystem::path& path, const FileStamp& stamp,
                                      double now) {
  std::lock_guard lock(kept_tokens_mutex);
  auto found = kept_tokens.find(id);
  if (found == kept_tokens.end() || found->second.path != path || !(found->second.stamp == stamp) ||
      !usable(found->second.pilot, now)) {
    return std::nullopt;
  }
  return found->second.pilot.access_token;
}

void keep_token(int64_t id, const std::filesystem::path& path, const FileStamp& stamp, const Character& pilot) {
  std::lock_guard lock(kept_tokens_mutex);
  kept_tokens[id] = KeptToken{path, stamp, pilot};
}

RefreshError relogin_error(const std::string& name) { return RefreshError{relogin_sentence(name)}; }

// Marks the pilot for a new sign-in. A failing save is passed over: the caller's message says
// what to do, and the next call tries again.
void mark_needs_relogin(CharacterStore& store, Character pilot, const CharacterFileLock& held) {
  pilot.needs_relogin = true;
  store.upsert(std::move(pilot));
  (void)store.save(held);
}

// The steps that need the lock file held: re-read, decide, ask SSO, store.
std::expected<std::string, RefreshError> refresh_holding_lock(int64_t id, const std::filesystem::path& path,
                                                              double now, const CharacterFileLock& held) {
  auto store = CharacterStore::load(path);
  if (!store) return std::unexpected(store_error_text(store.error()));
  auto pilot = store->get(id);
  if (!pilot) return std::unexpected(RefreshError{"That character is no longer logged in. Run `brelvix login`."});
  if (usable(*pilot, now)) return pilot->access_token;
  if (pilot->needs_relogin) return std::unexpected(relogin_error(pilot->name));
  if (auto failed_at = last_failure(id); failed_at && now - *failed_at < COOL_DOWN_SECONDS) {
    return std::unexpected(RefreshError{fmt::format("EVE SSO failed for {} just now; retrying shortly.", pilot->name)});
  }
  std::string client_id = config_read()->client_id;
  if (client_id.empty()) return std::unexpected(client_id_missing_error());

  auto answer = sso_post_refresh(
      {{"grant_type", "refresh_token"}, {"refresh_token", pilot->refresh_token}, {"client_id", client_id}});
  if (!answer && answer.error().refused) {
    mark_needs_relogin(*store, *pilot, held);
    return std::unexpected(relogin_error(pilot->name));
  }
  if (!answer) {
    set_failure(id, now);
    return std::unexpected(RefreshError{answer.error().message});
  }
  auto fresh = parse_token_response(*answer);
  if (!fresh) return std::unexpected(fresh.error());
  if (fresh->owner_hash != pilot->owner_hash) {
    mark_needs_relogin(*store, *pilot, held);
    return std::unexpected(
        RefreshError{fmt::format("{} appears to have changed accounts. Run `brelvix login` again.", pilot->name)});
  }
  Character updated = *pilot;
  updated.access_token = fresh->access_token;
  if (!fresh->refresh_token.empty()) updated.refresh_token = fresh->refresh_token;
  updated.expires_at = fresh->expires_at;
  updated.scopes = fresh->scopes;
  updated.needs_relogin = false;
  store->upsert(updated);
  if (auto saved = store->save(held); !saved) return std::unexpected(store_error_text(saved.error()));
  set_failure(id, std::nullopt);
  return updated.access_token;
}

}  // namespace

std::string relogin_sentence(std::string_view name) {
  return fmt::format("{}'s login has expired or was revoked. Run `brelvix login`.", name);
}

std::expected<std::string, RefreshError> fresh_access_token(int64_t character_id) {
  std::filesystem::path path = config_read()->characters_path;
  return refresh_access_token(character_id, path);
}

std::expected<std::string, RefreshError> refresh_access_token(int64_t character_id,
                                                              const std::filesystem::path& characters_path) {
  std::shared_ptr<std::mutex> pilot_lock = refresh_lock_of(character_id);
  std::lock_guard pilot_guard(*pilot_lock);
  double now = base::unix_seconds(base::clock().now());

  // Most calls end here: the stored token is still good, and no lock file is needed. The stamp
  // is taken before the read, so a file replaced during it is read again next time.
  std::optional<FileStamp> stamp = stamp_of(characters_path);
  if (stamp) {
    if (auto token = kept_token(character_id, characters_path, *stamp, now)) return *token;
  }
  if (auto store = CharacterStore::load(characters_path)) {
    if (auto pilot = store->get(character_id); pilot && usable(*pilot, now)) {
      if (stamp) keep_token(character_id, characters_path, *stamp, *pilot);
      return pilot->access_token;
    }
  }
  auto held = CharacterFileLock::acquire(characters_path, REFRESH_LOCK_WAIT);
  if (!held) {
    return std::unexpected(RefreshError{fmt::format(
        "Couldn't lock the character file to refresh the login ({}); try again shortly.", held.error())});
  }
  return refresh_holding_lock(character_id, characters_path, now, *held);
}

std::expected<Json, SsoRefreshFailure> sso_post_refresh(const FormPairs& pairs) {
  auto response = post_sso_token_form(base::www_form_urlencode(pairs));
  if (!response) return std::unexpected(SsoRefreshFailure{false, "EVE SSO unreachable: " + response.error()});
  const std::string& body = response->body;
  if (response->status == 400 || response->status == 401) {
    return std::unexpected(SsoRefreshFailure{true, fmt::format("SSO token request failed ({}): {}", response->status, body)});
  }
  if (response->status != 200) {
    return std::unexpected(SsoRefreshFailure{false, fmt::format("SSO token request failed ({}): {}", response->status, body)});
  }
  try {
    return Json::parse(body);
  } catch (const Json::exception& e) {
    return std::unexpected(SsoRefreshFailure{false, fmt::format("SSO token response is not JSON: {}", e.what())});
  }
}

RefreshError client_id_missing_error() {
  return RefreshError{
      "EVE_CLIENT_ID is not set. Register an app at https://developers.eveonline.com/applications and put its "
      "Client ID in .env"};
}

RefreshError store_error_text(const StoreError& error) { return RefreshError{error.display_text()}; }

}  // namespace brelvix::core
