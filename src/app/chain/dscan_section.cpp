/*
 * Builds the panel of a system's saved scans. Each stored text is parsed afresh and summed up with
 * a classifier that asks the universe database for a row's group and category. A missing database
 * or a failing query leaves rows without a class instead of stopping the page, and scans that
 * can't be loaded show as none saved.
 */
#include "app/chain/dscan_section.hpp"

#include <fmt/format.h>

#include "app/live/dscan_store.hpp"
#include "base/format.hpp"
#include "core/sde/universe_db.hpp"
#include "domain/chain/dscan_lines.hpp"
#include "domain/chain/map_texts.hpp"

namespace brelvix::app {
namespace {

// Steps the statement once, so the caller must have reset and bound it; the column order is that
// of the SELECTs below.
std::optional<domain::DscanClass> first_class(SQLite::Statement& query) {
  if (!query.executeStep()) return std::nullopt;
  return domain::DscanClass{query.getColumn(0).getString(), query.getColumn(1).getString()};
}

}  // namespace

DscanTypeLookup::DscanTypeLookup(SQLite::Database* universe) {
  if (!universe) return;
  try {
    by_id_.emplace(*universe, "SELECT group_name, category_name FROM type_info WHERE id = ?1");
    by_name_.emplace(*universe, "SELECT group_name, category_name FROM type_info WHERE name = ?1");
  } catch (const SQLite::Exception&) {
    // Both go together, even if just the second failed to prepare, as the lookup needs the pair.
    by_id_.reset();
    by_name_.reset();
  }
}

std::optional<domain::DscanClass> DscanTypeLookup::operator()(const domain::DscanRow& row) {
  if (!by_id_ || !by_name_) return std::nullopt;
  try {
    if (row.type_id) {
      // SQLite refuses to bind to a statement that has been stepped and not reset, so the reset
      // comes first.
      by_id_->reset();
      by_id_->bind(1, *row.type_id);
      // A type id the universe doesn't know falls through to the search by name.
      if (auto found = first_class(*by_id_)) return found;
    }
    by_name_->reset();
    by_name_->bind(1, row.type_name);
    return first_class(*by_name_);
  } catch (const SQLite::Exception&) {
    return std::nullopt;
  }
}

void render_dscan_section(std::string& out, int64_t system_id, const std::filesystem::path& app_db) {
  std::vector<SavedDscan> scans = load_dscans(app_db, system_id).value_or(std::vector<SavedDscan>{});
  std::string list;
  if (scans.empty()) {
    list = "<p class=\"muted small\">No D-scans saved for this system.</p>";
  } else {
    // The database is declared before the lookup so that it is destroyed after it: the lookup's
    // statements must be finalised while their connection is open.
    auto universe = core::open_universe_db_read_only(core::universe_db_path());
    DscanTypeLookup lookup(universe ? universe->get() : nullptr);
    domain::DscanClassifier classify = [&lookup](const domain::DscanRow& row) { return lookup(row); };
    double now = base::unix_now();
    list = "<ul class=\"dscans\">";
    for (const SavedDscan& scan : scans) {
      domain::DscanSummary summary = domain::summarize_dscan(domain::parse_dscan_text(scan.text), classify);
      list += domain::render_dscan_item(summary, domain::dscan_age_text(now, scan.at));
    }
    list += "</ul>";
  }
  // The keep time is turned from seconds into whole days for the text: 172800 / 86400 would show
  // as 2.
  out += fmt::format(
      "<section class=\"panel\"><header><h2>D-scan</h2><span class=\"sub\">last {}, kept {:.0f} days</span></header>"
      "<div class=\"scroll body\">{}</div><form method=\"post\" action=\"/map/dscan\"><input type=\"hidden\" "
      "name=\"system\" value=\"{}\"><textarea name=\"text\" rows=\"4\" placeholder=\"In game: D-scan window, select all, "
      "copy, paste here\"></textarea><button class=\"btn sm\">Save D-scan</button></form><p class=\"muted small\">On "
      "grid = within {:.0f} km. Probes and warp disruption bubbles mean someone is working the system.</p></section>",
      DSCANS_KEPT_PER_SYSTEM, DSCAN_KEEP_SECONDS / 86400, list, system_id, domain::DSCAN_NEAR_KM);
}

}  // namespace brelvix::app
