// The character page's Alerts tab: the pilot's 50 newest in-game notifications, each decoded
// into one readable line, with runs of the same notification on one day shown as one row.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/esi/esi_client.hpp"
#include "core/esi/name_resolution.hpp"
#include "domain/gank/notification_decoder.hpp"

namespace brelvix::app {

inline constexpr size_t NOTIFICATIONS_KEPT = 50;

struct NotificationRow {
  const nlohmann::json* notification = nullptr;  // the answer's object
  domain::DecodedNotice notice;
};

// The answer's array sorted newest first by the "timestamp" text (undated ones last, stable),
// cut to the newest 50; anything but an array gives none.
std::vector<nlohmann::json> newest_notifications(const nlohmann::json& answer);

// One row per kept notification, in order, decoded from its "type" and "text".
std::vector<NotificationRow> notification_rows(std::span<const nlohmann::json> kept);

// Every referenced id, ascending, once.
std::vector<int64_t> notification_reference_ids(std::span<const NotificationRow> rows);

// The table and its note, with the references' names from `names`.
std::string notifications_table(std::span<const NotificationRow> rows, const core::NameMap& names);

std::string render_pilot_notifications(const core::EsiClient& client, const nlohmann::json& answer);

}  // namespace brelvix::app
