/*
 * Builds the HTML list item of one d-scan from its summary. Small helpers each make one part,
 * leaving out what the scan did not hold, and the last function puts the parts in order. Names are
 * escaped where they enter a part, so the parts are joined as finished markup and must not be
 * escaped again.
 */
#include "domain/chain/dscan_lines.hpp"

#include <vector>

#include <fmt/format.h>

#include "base/format.hpp"

namespace brelvix::domain {
namespace {

std::string joined(const std::vector<std::string>& pieces, std::string_view separator) {
  std::string text;
  for (const std::string& piece : pieces) {
    if (!text.empty()) text += separator;
    text += piece;
  }
  return text;
}

// Gives text such as "2x Name, 1x Other", in the order of the counts.
std::string counted_names(const DscanCounts& counts) {
  std::vector<std::string> pieces;
  for (const auto& [name, count] : counts) pieces.push_back(fmt::format("{}x {}", count, base::escape_html(name)));
  return joined(pieces, ", ");
}

// The SDE's group names are English singulars; those ending in "s" ("Black Ops", "Logistics")
// are their own plural.
std::string ship_group_count(uint64_t ships, const std::string& group) {
  const std::string plural = group.ends_with('s') ? group : group + "s";
  // Escaped after formatting, because both the singular and the plural carry the raw group name.
  return base::escape_html(base::format_count(static_cast<int64_t>(ships), group, plural));
}

std::string ships_line(const DscanSummary& summary) {
  if (summary.ships == 0) return "<b class=\"good\">No ships.</b>";
  std::vector<std::string> groups;
  for (const auto& [group, counts] : summary.ship_groups) {
    std::string piece = ship_group_count(counts.ships, group);
    // The grid count appears only for groups that have a ship near.
    if (counts.near > 0) piece += fmt::format(" ({} on grid)", counts.near);
    groups.push_back(std::move(piece));
  }
  // One ship on grid is enough for "bad"; ships that are all farther off give "warnc". The types
  // follow on a muted second line.
  return fmt::format("<b class=\"{}\">{} ship{}</b>, {} on grid: {}<br><span class=\"muted small\">{}</span>",
                     summary.ships_near > 0 ? "bad" : "warnc", summary.ships, summary.ships == 1 ? "" : "s",
                     summary.ships_near, joined(groups, " · "), counted_names(summary.ship_types));
}

std::string extra_line(const DscanSummary& summary) {
  std::vector<std::string> pieces;
  if (!summary.structures.empty()) pieces.push_back("Structures: " + counted_names(summary.structures));
  if (!summary.probes.empty()) pieces.push_back("Probes: <b class=\"warnc\">" + counted_names(summary.probes) + "</b>");
  if (summary.drones > 0) {
    pieces.push_back(base::format_count(static_cast<int64_t>(summary.drones), "drone or fighter", "drones or fighters"));
  }
  // Returning nothing here keeps an empty line break out of the item.
  if (pieces.empty()) return {};
  return "<br><span class=\"small\">" + joined(pieces, " · ") + "</span>";
}

}  // namespace

std::string render_dscan_item(const DscanSummary& summary, std::string_view age_text) {
  return fmt::format("<li><span class=\"muted small\">{} · {}</span><br>{}{}</li>", age_text,
                     base::format_count(static_cast<int64_t>(summary.rows), "object"),
                     ships_line(summary), extra_line(summary));
}

}  // namespace brelvix::domain
