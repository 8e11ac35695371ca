// The gank watch's records: its settings, one gank with its attackers, the CONCORD kills and
// player fights the live feed keeps, and its working memory. Plain data; their JSON form is in
// records_json, storing them in the app.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace brelvix::domain {

// The "gank_watch" settings. Stored values are never clamped when read: each consumer applies
// its own limits (a stored negative `jumps` is kept as it is).
struct Cfg {
  bool enabled = false;
  std::string center;  // blank: the guessed home system
  int32_t jumps = 10;
  int64_t days = 90;
  uint64_t min_group = 2;
  std::vector<int64_t> characters;  // pilots whose contacts are managed; empty: every pilot
  std::vector<int64_t> never;  // pilot, corporation and alliance ids never marked
  int32_t alert_jumps = 3;  // 0 turns the live alert off
  int64_t alert_hours = 2;

  bool operator==(const Cfg&) const = default;
};

// A killmail attacker that names a pilot; 0 where the group is missing.
struct Attacker {
  int64_t character_id = 0;
  int64_t corporation_id = 0;
  int64_t alliance_id = 0;

  bool operator==(const Attacker&) const = default;
};

// One gank, in the order of the stored kill columns.
struct GankKill {
  int64_t killmail_id = 0;
  std::string time;  // the killmail's time, UTC "YYYY-MM-DDTHH:MM:SSZ" once stored
  int64_t system_id = 0;
  double value = 0;  // zKillboard's ISK value
  std::vector<Attacker> attackers;

  bool operator==(const GankKill&) const = default;
};

// A pilot killed by CONCORD; the last three ids are the victim's.
struct Concorded {
  int64_t killmail_id = 0;
  std::string time;
  int64_t system_id = 0;
  int64_t character_id = 0;
  int64_t corporation_id = 0;
  int64_t alliance_id = 0;

  bool operator==(const Concorded&) const = default;
};

// A player kill that is not a gank.
struct Fight {
  int64_t killmail_id = 0;
  std::string time;
  int64_t system_id = 0;
  std::vector<int64_t> attackers;  // attacking pilots' character ids, in killmail order

  bool operator==(const Fight&) const = default;
};

// One zKillboard back-off key's wait: no request before `until` (Unix seconds); `delay` is the
// wait that produced it and the basis of the next one.
struct BackoffWait {
  double until = 0;
  double delay = 0;

  bool operator==(const BackoffWait&) const = default;
};

// The gank watch's working memory, kept across runs and restarts. Times are UTC texts of one
// fixed width, so they compare as texts.
struct State {
  int64_t seq = 0;  // the live feed's next sequence number; 0 before the first run
  std::string loaded;  // area key whose history load has finished
  std::string loading_key;  // area key of the history load under way
  uint64_t loading_done = 0;  // systems of that load done, in ascending id order
  // Per pilot (character id in decimal), the contacts this program added, ascending: the only
  // contacts it ever changes or removes.
  std::map<std::string, std::vector<int64_t>> applied;
  std::string feed_at;
  std::string sweep_at;
  std::string apply_at;
  std::vector<std::string> errors;  // recent background problems, for the page
  std::vector<Concorded> concord;  // the last day's, in the watched area
  std::vector<Fight> fights;  // the last day's, in the watched area
  std::string toasted;  // kill time of the newest alert shown as a toast
  std::string errors_at;
  std::vector<int64_t> own_groups;  // the pilots' corporations and alliances so far; only grows
  std::map<std::string, BackoffWait> backoff;  // "feed" or "api"

  bool operator==(const State&) const = default;
};

}  // namespace brelvix::domain
