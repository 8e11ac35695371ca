// The live alert's rows: for each live-alert system that saw activity in the window, its
// ganks, the ISK they cost, the gankers CONCORD killed, the other player fights, who took part,
// the kills themselves and whether the fights look like a gate camp. Pure; the gank watch page
// shows the rows and the live feed's toasts come from them.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "domain/gank/party.hpp"
#include "domain/gank/records.hpp"

namespace brelvix::domain {

enum class AlertKillKind { gank, concord, fight };

struct AlertKill {
  std::string time;
  int64_t killmail_id = 0;
  AlertKillKind kind = AlertKillKind::gank;

  bool operator==(const AlertKill&) const = default;
};

struct GankAlertRow {
  std::string last;  // newest kill time counted here
  std::vector<Party> who;  // most kills first, ties by id
  std::vector<AlertKill> kills;  // newest first, ties by killmail id, highest first
  int64_t system_id = 0;
  uint64_t ganks = 0;
  double isk_lost = 0;
  uint64_t concord_kills = 0;
  uint64_t fights = 0;
  uint32_t jumps = 0;  // from the watched center
  bool camp = false;
};

// Each killmail counts once, in the first of ganks, CONCORD kills and fights that has it.
// Kills outside `alert_systems` (system id to jumps) or before `window_start` (compared as
// texts) are left out. Rows come newest activity first, ties by fewest jumps.
std::vector<GankAlertRow> gank_build_alert_rows(std::span<const GankKill> ganks,
                                                std::span<const Concorded> concorded,
                                                std::span<const Fight> fights,
                                                const std::map<int64_t, uint32_t>& alert_systems,
                                                std::string_view window_start);

// Within some 1800 seconds, three fights or more with one attacker pilot on three of them.
// Fights whose time can't be read take no part.
bool gank_detect_camp(std::span<const Fight> fights);

}  // namespace brelvix::domain
