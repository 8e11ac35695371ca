/*
 * Reads, lists and updates the marks put on missions, held as one JSON object under a single
 * preference key, with the mission title as member name and a mark and note in each entry. Reading
 * is lenient: a value of the wrong shape counts as absent instead of failing. Listing loads the
 * object, filters it by kind, sorts by title and renders rows, whose Clear buttons post to the
 * same address as the guide's form. Updating goes through `pref_update`, and its errors are passed
 * back as text.
 */
#include "app/missions/mission_marks.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "app/prefs/core_prefs.hpp"
#include "base/form_encoding.hpp"
#include "base/format.hpp"
#include "core/esi/name_order.hpp"
#include "core/settings.hpp"
#include "domain/json_fields.hpp"

namespace brelvix::app {
namespace {

std::string text_member(const nlohmann::json& entry, std::string_view name) {
  const std::string* text = domain::json_text(entry, name);
  return text ? *text : std::string();
}

// The title is encoded twice over for two places: for the query, where a bare `&` would start a
// new parameter, and for HTML in the link text and the hidden field. `kind` is posted back as the
// tab.
std::string mark_row(const std::string& title, const std::string& note, std::string_view kind) {
  const std::string escaped_title = base::escape_html(title);
  return fmt::format(
      R"(<tr><td><a href="/missions?page={}">{}</a></td><td>{}</td><td class="acts">)"
      R"(<form class="inline" method="post" action="/missions/mark">)"
      R"(<input type="hidden" name="title" value="{}"><input type="hidden" name="mark" value="clear">)"
      R"(<input type="hidden" name="tab" value="{}"><button class="btn sm">Clear</button></form></td></tr>)",
      base::query_encode(title), escaped_title, base::escape_html(note), escaped_title, base::escape_html(kind));
}

}  // namespace

// A stored value that isn't an object is replaced by an empty one, so callers can look up titles
// without checking.
nlohmann::json stored_mission_marks() {
  nlohmann::json marks = core::pref_get(MISSION_MARKS_KEY);
  return marks.is_object() ? marks : nlohmann::json::object();
}

// A title without an entry gives an empty mark and note, the same as an entry that lacks both.
MissionMark mission_mark_of(const nlohmann::json& marks, std::string_view title) {
  const nlohmann::json* entry = domain::json_member(marks, title);
  if (!entry) return {};
  return MissionMark{text_member(*entry, "mark"), text_member(*entry, "note")};
}

std::vector<std::pair<std::string, std::string>> mission_mark_entries(const nlohmann::json& marks,
                                                                      std::string_view kind) {
  std::vector<std::pair<std::string, std::string>> entries;
  // Without this check an array would be walked with its indexes as titles.
  if (!marks.is_object()) return entries;
  for (const auto& [title, entry] : marks.items()) {
    const std::string* mark = domain::json_text(entry, "mark");
    if (mark && *mark == kind) entries.emplace_back(title, text_member(entry, "note"));
  }
  return entries;
}

std::string render_mission_marks(std::string_view kind) {
  auto entries = mission_mark_entries(stored_mission_marks(), kind);
  // The sort is stable, so titles that compare equal keep the order they were collected in.
  std::ranges::stable_sort(entries, [](const auto& a, const auto& b) {
    return core::compare_names_ignoring_case(a.first, b.first);
  });
  std::string rows;
  for (const auto& [title, note] : entries) rows += mark_row(title, note, kind);
  if (rows.empty()) rows = R"(<tr><td colspan="3">Nothing marked.</td></tr>)";
  return "<table><thead><tr><th>Mission</th><th>Note</th><th></th></tr></thead><tbody>" + rows + "</tbody></table>";
}

std::expected<void, std::string> handle_mission_mark_post(std::string_view title, std::string_view mark,
                                                          std::string_view note) {
  const std::string today = base::format_ymd_date(base::unix_now());
  // The new document is worked out from the value `pref_update` hands in, not from a copy read
  // earlier.
  auto stored = core::pref_update(MISSION_MARKS_KEY, [&](const nlohmann::json& current) -> std::expected<nlohmann::json, std::string> {
    return mission_marks_update(current, title, mark, note, today);
  });
  if (!stored) return std::unexpected(stored.error());
  return {};
}

}  // namespace brelvix::app
