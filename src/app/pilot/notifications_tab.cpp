/*
 * Turns ESI's notification answer into a table: sort and cut, decode into rows, look up the
 * referenced names in one request, then merge repeats and draw. The rows point into the cut list,
 * so that vector must stay alive and unchanged until the table is drawn. Merging compares
 * neighbours and therefore relies on the sort.
 */
#include "app/pilot/notifications_tab.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "base/format.hpp"
#include "domain/json_fields.hpp"

namespace brelvix::app {
namespace {

using nlohmann::json;

constexpr size_t DAY_KEY_BYTES = 10;    // 2025-01-05
constexpr size_t WHEN_TEXT_BYTES = 16;  // 2025-01-05 11:02

// An absent text gives an empty view; otherwise the view points into the JSON object.
std::string_view text_member(const json& object, std::string_view member) {
  const std::string* text = domain::json_text(object, member);
  return text ? std::string_view(*text) : std::string_view();
}

// In UTF-8 a continuation byte has the top bits 10: 0xA9 & 0xC0 is 0x80, while 'A' (0x41) gives
// 0x40.
bool is_continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The calendar date, when the text is long enough to hold one whole.
std::string_view day_key(std::string_view timestamp) {
  if (timestamp.size() < DAY_KEY_BYTES) return {};
  // A continuation byte here means the cut would split a character, so there is no key.
  if (timestamp.size() > DAY_KEY_BYTES && is_continuation_byte(timestamp[DAY_KEY_BYTES])) return {};
  return timestamp.substr(0, DAY_KEY_BYTES);
}

// "2025-01-05T11:02:33Z" becomes "2025-01-05 11:02:33" and is cut to "2025-01-05 11:02". If the
// cut would split a character, the text keeps its length.
std::string when_text(std::string_view timestamp) {
  std::string when(timestamp);
  std::ranges::replace(when, 'T', ' ');
  while (!when.empty() && when.back() == 'Z') when.pop_back();
  if (when.size() > WHEN_TEXT_BYTES && !is_continuation_byte(when[WHEN_TEXT_BYTES])) when.resize(WHEN_TEXT_BYTES);
  return when;
}

bool is_unread(const json& notification) {
  const json* read = domain::json_member(notification, "is_read");
  // Only an explicit false is unread; a missing or non-boolean member counts as read.
  return read && read->is_boolean() && !read->get<bool>();
}

std::string details(const domain::DecodedNotice& notice, const core::NameMap& names) {
  std::vector<std::string> pieces;
  for (const auto& [label, id] : notice.references) {
    // References without a name are left out, so no bare ids reach the page.
    if (auto named = names.find(id); named != names.end()) {
      pieces.push_back(fmt::format("{}: {}", label, base::escape_html(named->second)));
    }
  }
  if (notice.has_amount) pieces.push_back(base::format_compact_number(notice.amount));
  return fmt::format("{}", fmt::join(pieces, " · "));
}

// Time, kind, bold type and details come from the first row of the run, its newest; the others
// just add to the count.
std::string group_row(const NotificationRow& first, size_t count, const core::NameMap& names) {
  std::string_view timestamp = text_member(*first.notification, "timestamp");
  std::string title = base::escape_html(first.notice.title);
  if (count >= 2) title += fmt::format(" &times;{}", count);
  if (is_unread(*first.notification)) title = "<b>" + title + "</b>";
  return fmt::format(R"(<tr><td class="num">{}</td><td class="muted">{}</td><td>{}</td><td class="small">{}</td></tr>)",
                     base::escape_html(when_text(timestamp)), first.notice.kind, title, details(first.notice, names));
}

}  // namespace

std::vector<json> newest_notifications(const json& answer) {
  std::vector<json> kept;
  if (!answer.is_array()) return kept;
  kept.assign(answer.begin(), answer.end());
  // Timestamps of one ISO format sort in time order as plain text, so no date needs parsing.
  std::ranges::stable_sort(kept, std::greater<>(), [](const json& n) { return text_member(n, "timestamp"); });
  // Cutting before the sort could drop the newest ones.
  if (kept.size() > NOTIFICATIONS_KEPT) kept.resize(NOTIFICATIONS_KEPT);
  return kept;
}

std::vector<NotificationRow> notification_rows(std::span<const json> kept) {
  std::vector<NotificationRow> rows;
  rows.reserve(kept.size());
  for (const json& notification : kept) {
    rows.push_back({&notification,
                    domain::notification_title(text_member(notification, "type"), text_member(notification, "text"))});
  }
  return rows;
}

std::vector<int64_t> notification_reference_ids(std::span<const NotificationRow> rows) {
  std::vector<int64_t> ids;
  for (const NotificationRow& row : rows) {
    for (const auto& reference : row.notice.references) ids.push_back(reference.second);
  }
  std::ranges::sort(ids);
  // unique removes only neighbouring repeats, hence the sort: 7, 3, 7 becomes 3, 7, 7 and then 3,
  // 7.
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

std::string notifications_table(std::span<const NotificationRow> rows, const core::NameMap& names) {
  std::string body;
  // Only neighbours in time merge: a run of one title on one day.
  for (size_t first = 0; first < rows.size();) {
    std::string_view title = rows[first].notice.title;
    std::string_view day = day_key(text_member(*rows[first].notification, "timestamp"));
    size_t next = first + 1;
    // Titles A, A, B, A on one day give three rows: A twice, B, A. Texts without a day share the
    // empty key, so they can merge too.
    while (next < rows.size() && rows[next].notice.title == title &&
           day_key(text_member(*rows[next].notification, "timestamp")) == day) {
      ++next;
    }
    body += group_row(rows[first], next - first, names);
    // next is at least first + 1, so the loop always moves on.
    first = next;
  }
  if (body.empty()) body = R"(<tr><td colspan="4" class="muted">No notifications in the last 30 days.</td></tr>)";
  return fmt::format(
      R"(<table class="sortable"><thead><tr><th>When (EVE time)</th><th>Kind</th><th>Notification</th><th>Details</th></tr></thead><tbody>{}</tbody></table><p class="muted small">The {} most recent in-game notifications (ESI keeps 30 days and refreshes about every 10 minutes). Bold = not read in game yet; &times;n = the same notification n times that day (details from the newest).</p>)",
      body, NOTIFICATIONS_KEPT);
}

std::string render_pilot_notifications(const core::EsiClient& client, const json& answer) {
  // Held in a local because the rows point at its elements.
  std::vector<json> kept = newest_notifications(answer);
  std::vector<NotificationRow> rows = notification_rows(kept);
  std::vector<int64_t> ids = notification_reference_ids(rows);
  return notifications_table(rows, ids.empty() ? core::NameMap{} : core::names_for_ids(client, ids));
}

}  // namespace brelvix::app
