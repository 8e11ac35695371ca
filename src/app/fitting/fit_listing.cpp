/*
 * Turns one kind of a hull's losses into an HTML table of popular fits. The losses are grouped
 * first, then each leading group's example loss is written out as EFT text. That one text feeds
 * both the figures, which are worked out with every skill at level five, and the form that opens
 * the fit, so the numbers and the opened fit come from the same modules. The module column is read
 * from the example loss itself instead.
 */
#include "app/fitting/fit_listing.hpp"

#include <algorithm>
#include <map>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/fitting/fit_rows.hpp"
#include "app/fitting/fit_tab.hpp"
#include "app/fitting/pilot_fit_skills.hpp"
#include "base/format.hpp"
#include "base/text.hpp"
#include "core/build_settings.hpp"
#include "domain/fitting/eft_text.hpp"
#include "domain/fitting/fit_stats.hpp"
#include "domain/fitting/popular_fits.hpp"

namespace brelvix::app {
namespace {

using base::escape_html;

// Per slot group, "High: 3&times; Gun, Plate"; drones and fighters count by quantity.
std::string module_lines(const domain::DogmaTables& tables, const domain::ZkillLoss& loss) {
  std::vector<std::string> lines;
  for (const domain::SlotGroup& group : domain::POPULAR_FIT_SLOT_GROUPS) {
    // For a prefix ending in "Bay" the item's quantity is added, so one entry of five drones
    // counts as 5. In other groups each entry counts as one module, whatever its quantity.
    bool by_quantity = group.prefix.ends_with("Bay");
    // Keyed by label, so the same type in several slots of a group adds up to one entry, and the
    // names come out in sorted order.
    std::map<std::string, uint64_t> counts;
    for (const domain::ZkillItem& item : loss.items) {
      if (!item.slot.starts_with(group.prefix)) continue;
      counts[type_label(tables, item.type_id)] += by_quantity ? static_cast<uint64_t>(item.quantity) : 1;
    }
    if (counts.empty()) continue;
    std::vector<NamedCount> entries;
    for (const auto& [name, count] : counts) entries.push_back({name, count});
    lines.push_back(counted_names_line(group.label, entries));
  }
  return fmt::format("{}", fmt::join(lines, "<br>"));
}

struct FitFigures {
  std::string dps, ehp, looks_like;
};

// A text that can't be resolved gives three empty strings, so the fit keeps its row with blank
// cells. The skills have to be set before the stats are computed from the fit. A DPS of zero is
// left blank rather than shown as 0.
FitFigures figures_of(const domain::DogmaTables& tables, std::string_view eft, const domain::PilotSkills& skills) {
  auto resolved = domain::resolve_eft_fit(tables, eft);
  if (!resolved) return {};
  resolved->fit.skills = skills;
  domain::FitStats stats = domain::compute_fit_stats(tables, resolved->fit);
  return {stats.dps > 0 ? base::format_grouped_number(stats.dps, 0) : "", base::format_grouped_number(stats.ehp, 0),
          std::string(looks_like_text(domain::guess_fit_activity(tables, resolved->fit, stats)))};
}

}  // namespace

std::string render_fit_listing(const domain::DogmaTables& tables, std::string_view label, std::string_view subtitle,
                               std::span<const domain::ZkillLoss> losses, std::string_view unread) {
  std::vector<domain::PopularFit> fits = domain::group_popular_fits(losses);
  const std::string unread_note = unread.empty() ? "" : fmt::format(R"(<p class="bad">{}</p>)", escape_html(unread));
  if (fits.empty()) {
    std::string none = unread.empty()
                           ? fmt::format(R"(<p class="muted small">No recent {} losses with modules.</p>)", label)
                           : unread_note;
    return fmt::format(R"(<h3>{} <span class="muted small">{}</span></h3>{})", label, subtitle, none);
  }
  domain::PilotSkills skills = all_skills_at_level_five();
  std::string kill_site = core::service_base_url(core::Service::ZkbSite);
  std::string lower = base::ascii_lower(label);
  std::string rows;
  // The rank counts from 1 and goes into the fit's name and the lab link as well as the first
  // column; a label "Abc" at rank 3 links to "abc:3". A fit skipped below keeps its number, so the
  // rows can read 1, 3, 4 and the links still point to the right group.
  for (size_t rank = 1; rank <= std::min(fits.size(), POPULAR_FITS_LISTED); ++rank) {
    const domain::PopularFit& fit = fits[rank - 1];
    auto eft = domain::popular_fit_eft_text(tables, fit.example, fmt::format("Popular {} #{}", label, rank));
    if (!eft) continue;
    FitFigures figures = figures_of(tables, *eft, skills);
    rows += fmt::format(
        R"(<tr><td class="num">{}</td><td class="num">{}</td><td class="num">{}</td><td class="num">{}</td><td class="num">{}</td><td>{}</td><td class="small">{}</td><td>{} <a class="btn sm" href="/fittings?hull={}&start={}:{}">Open in Lab</a> <a class="btn sm" href="{}/kill/{}/" target="_blank" rel="noopener">Example loss</a></td></tr>)",
        rank, fit.count, base::format_compact_number(fit.median_value), figures.dps, figures.ehp, figures.looks_like,
        module_lines(tables, fit.example), open_in_fittings_form(*eft, "all5"), fit.example.ship_type_id, lower, rank,
        kill_site, fit.example.killmail_id);
  }
  return fmt::format(
      R"(<h3>{} <span class="muted small">{} &middot; {} read</span></h3>{}{}<table><thead><tr><th class="num">#</th><th class="num">Losses</th><th class="num">Loss value</th><th class="num">DPS</th><th class="num">EHP</th><th>Looks like</th><th>Fit</th><th></th></tr></thead><tbody>{}</tbody></table>)",
      label, subtitle, base::format_count(static_cast<int64_t>(losses.size()), "loss", "losses"), unread_note,
      "\n        ", rows);
}

}  // namespace brelvix::app
