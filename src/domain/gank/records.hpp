// The gank watch's records: its settings, one gank with its attackers, and the CONCORD kills
// and player fights the live feed keeps. Plain data; reading and storing them is elsewhere.
#pragma once

#include <cstdint>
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
  std::string time;  // the killmail's ESI UTC text, unchanged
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

}  // namespace brelvix::domain
