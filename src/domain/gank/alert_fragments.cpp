/*
 * Builds the HTML pieces of the gank alert as separate strings, leaving it to the caller to join
 * them. Names, the site address, clock texts and unreadable times go through escape_html, while
 * numbers and the fixed words chosen from the enums are written directly. The functions keep the
 * order of their input and hold no state.
 */
#include "domain/gank/alert_fragments.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "base/format.hpp"
#include "domain/esi_date.hpp"

namespace brelvix::domain {
namespace {

using base::escape_html;

struct KindWords {
  std::string_view label;
  std::string_view css;
};

// The switch has no default, so a compiler that checks enum switches can point out a newly added
// kind; a value that matches no case falls through to "fight".
KindWords kind_words(AlertKillKind kind) {
  switch (kind) {
    case AlertKillKind::gank: return {"gank", "bad"};
    case AlertKillKind::concord: return {"CONCORD", "warnc"};
    case AlertKillKind::fight: break;
  }
  return {"fight", "muted"};
}

// These words are path segments of the site's addresses, not display text: a pilot's link needs
// "character".
std::string_view path_word(PartyKind kind) {
  switch (kind) {
    case PartyKind::alliance: return "alliance";
    case PartyKind::corporation: return "corporation";
    case PartyKind::pilot: break;
  }
  return "character";
}

}  // namespace

std::string gank_time_ago_text(std::string_view time, double now) {
  std::optional<double> at = parse_esi_datetime(time);
  if (!at) return escape_html(time);
  // Minutes are rounded, not cut: 89 seconds give 1 and 90 give 2. A kill time ahead of `now`
  // would come out negative and is raised to 0, so it reads "just now".
  auto minutes = static_cast<int64_t>(std::max(std::round((now - *at) / 60), 0.0));
  if (minutes < 1) return "just now";
  if (minutes < 60) return fmt::format("{}m ago", minutes);
  // Hours aren't split into days: 135 minutes give "2h 15m ago" and 1500 give "25h 0m ago".
  return fmt::format("{}h {}m ago", minutes / 60, minutes % 60);
}

std::vector<std::string> render_gank_kill_links(std::span<const AlertKill> kills, size_t limit,
                                                std::string_view site) {
  std::vector<std::string> links;
  for (size_t i = 0; i < kills.size() && i < limit; ++i) {
    const AlertKill& kill = kills[i];
    // In an ISO time the HH:MM part takes positions 11 to 15, hence the minimum of 16 characters.
    // A shorter time leaves the clock empty but still gets its link.
    std::string clock = kill.time.size() >= 16 ? escape_html(std::string_view(kill.time).substr(11, 5)) : "";
    KindWords words = kind_words(kill.kind);
    links.push_back(fmt::format(
        "<a href=\"{}/kill/{}/\" target=\"_blank\" title=\"Open this killmail on zKillboard\">{} <span class=\"{}\">{}"
        "</span></a>",
        escape_html(site), kill.killmail_id, clock, words.css, words.label));
  }
  return links;
}

std::vector<std::string> render_gank_who_links(std::span<const Party> who, size_t limit,
                                               const std::map<int64_t, std::string>& names, std::string_view site) {
  std::vector<std::string> links;
  for (size_t i = 0; i < who.size() && i < limit; ++i) {
    // The lookup uses the id alone, so one map serves alliances, corporations and pilots together.
    auto name = names.find(who[i].id);
    links.push_back(fmt::format("<a href=\"{}/{}/{}/\" target=\"_blank\">{}</a>", escape_html(site),
                                path_word(who[i].kind), who[i].id,
                                name == names.end() ? std::to_string(who[i].id) : escape_html(name->second)));
  }
  return links;
}

std::vector<std::string> render_gank_alert_places(std::span<const AlertPlace> places) {
  std::vector<std::string> pieces;
  for (const AlertPlace& place : places) {
    pieces.push_back(
        fmt::format("<b>{}</b> {} <span class=\"muted\">({}j)</span>", escape_html(place.name), place.count, place.jumps));
  }
  return pieces;
}

}  // namespace brelvix::domain
