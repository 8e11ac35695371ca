/*
 * Ties the features to the dashboard by filling one DashboardFeatures value with their functions.
 * It holds the route installers, the screens by key, the start-up hooks, the shell's texts, the
 * pilot tabs and the background work. Almost nothing runs here: the functions are stored for the
 * dashboard to call later, and the small lambdas adapt those whose form doesn't suit their slot. A
 * new feature shows up only once its functions are entered here.
 */
#include "app/dashboard/dashboard_features.hpp"

#include "app/access/access_routes.hpp"
#include "app/access/access_screen.hpp"
#include "app/access/eve_application.hpp"
#include "app/alerts/notifier.hpp"
#include "app/chain/chain_map_page.hpp"
#include "app/chain/map_routes.hpp"
#include "app/finance/finance_routes.hpp"
#include "app/finance/finance_screens.hpp"
#include "app/fitting/fittings_routes.hpp"
#include "app/fitting/fittings_screen.hpp"
#include "app/gank/gank_feed.hpp"
#include "app/gank/gank_routes.hpp"
#include "app/gank/gank_sweep.hpp"
#include "app/gank/gankers_screen.hpp"
#include "app/industry/industry_job_archive.hpp"
#include "app/industry/industry_page.hpp"
#include "app/industry/industry_routes.hpp"
#include "app/industry/industry_scan_thread.hpp"
#include "app/live/tracker.hpp"
#include "app/lp/lp_page.hpp"
#include "app/lp/lp_routes.hpp"
#include "app/lp/lp_scan_thread.hpp"
#include "app/market/flip_finder_page.hpp"
#include "app/market/flip_scan.hpp"
#include "app/market/haul_scan.hpp"
#include "app/market/market_hubs_page.hpp"
#include "app/market/market_routes.hpp"
#include "app/market/staples_routes.hpp"
#include "app/market/ticket_routes.hpp"
#include "app/missions/missions_routes.hpp"
#include "app/missions/missions_screen.hpp"
#include "app/pi/pi_page.hpp"
#include "app/pi/pi_routes.hpp"
#include "app/pi/pi_scan_thread.hpp"
#include "app/pi/pi_sync.hpp"
#include "app/pilot/alts_page.hpp"
#include "app/pilot/character_page.hpp"
#include "app/pilot/jump_clones_page.hpp"
#include "app/places/places_routes.hpp"
#include "app/places/places_screens.hpp"
#include "app/previews/previews_hooks.hpp"
#include "app/previews/previews_page.hpp"
#include "app/previews/previews_routes.hpp"
#include "app/support/donation.hpp"
#include "app/support/site_check.hpp"
#include "app/support/support_routes.hpp"
#include "app/support/update_state.hpp"
#include "platform/clipboard.hpp"

namespace brelvix::app {
namespace {

// The PI page shows the note below its own bar.
std::string render_pi_screen(const ScreenRequest& request, const PilotSource&) {
  // The note is taken from the query here because the screen is registered with
  // NotePlacement::ByScreen, which leaves placing it to the page.
  return render_pi_page(query_note(request.query));
}

// Passes on the character named by the query's char value, or an empty text when the query has
// none.
std::string render_previews_screen(const ScreenRequest& request, const PilotSource&) {
  auto current = request.query.find("char");
  return render_previews_page(current == request.query.end() ? "" : current->second);
}

}  // namespace

DashboardFeatures dashboard_features() {
  DashboardFeatures features;
  // Each entry adds the routes of one feature. Screens are listed apart from them, so a feature
  // with both a page and form actions needs an entry in each list.
  features.routes = {add_access_routes, add_fittings_routes, add_support_routes, add_market_routes, add_staples_routes,
                     add_places_routes,
                     add_ticket_routes, add_missions_routes, add_map_routes, add_gank_routes,
                     add_previews_routes, add_industry_routes, add_lp_routes, add_finance_routes,
                     add_pi_routes};
  // The key picks the screen and the function draws it. Entries without a third value keep the
  // default place for the note; industry and pi are marked ByScreen, so their own pages have to
  // show it, or the player wouldn't see it.
  features.screens = {{"access", render_access_screen},
                      {"alts", render_alts_screen},
                      {"clones", render_clones_screen},
                      {"dashboard", render_fleet_overview},
                      {"finances", render_finances_screen},
                      {"plex", render_plex_screen},
                      {"mining", render_mining_screen},
                      {"fittings", render_fittings_feature_screen},
                      {"flips", render_flips_screen},
                      {"gankers", render_gankers_feature_screen},
                      {"industry", render_industry_screen, NotePlacement::ByScreen},
                      {"lp", render_lp_screen},
                      {"map", render_map_screen},
                      {"market", render_market_screen},
                      {"orders", render_orders_screen},
                      {"routes", render_places_screen},
                      {"search", render_item_search_screen},
                      {"missions", render_missions_feature_screen},
                      {"pi", render_pi_screen, NotePlacement::ByScreen},
                      {"previews", render_previews_screen}};
  // The hooks receive the JobWork when they are called, not now. The first one copies its scans at
  // that moment, so the scan starters must be set in that JobWork before the hooks run.
  features.on_start = {[](const JobWork& work) { install_access_hooks({.scans = work.scans}); },
                       install_previews_hooks,
                       // The donation copies the name through the market's clipboard, as the copy route does.
                       [](const JobWork&) { install_donation_hooks({.copy_to_clipboard = platform::copy_to_clipboard}); }};
  // The shell gets the functions, not their present values, so a later call can give a newer
  // answer.
  features.shell.update_note = update_available_note;
  features.shell.support_name = support_name;
  // The wallet tab has a renderer of its own, while the ANY_PILOT_TAB entry goes to the character
  // page.
  features.pilot_tabs = {{"wallet", render_pilot_wallet_tab}, {ANY_PILOT_TAB, render_character_tab}};
  // Wrapped in a lambda that takes nothing and returns nothing, so whatever the step returns is
  // dropped. The mining, industry job and tracker entries do the same.
  features.work.sync_finances = [] { sync_finances_step(); };
  features.work.sync_mining = [] { sync_mining_step(); };
  // Stored without a wrapper, so the step's parameters must fit the slot; changing them means
  // changing the slot's type or adding a lambda.
  features.work.gank_feed = gank_feed_step;
  features.work.gank_sweep = gank_sweep_step;
  features.work.notify_alerts = notify_alerts_step;
  // The scan starters sit together under work.scans, which lets the access hook above take them as
  // one value. A new scan needs its starter here as well as its screen and routes.
  features.work.scans.flip = start_flip_scan;
  features.work.scans.haul = start_haul_scan;
  features.work.scans.industry = start_industry_scan;
  // The archive logs its own problems; nothing shows them.
  features.work.sync_industry_jobs = [] { sync_industry_jobs(); };
  features.work.scans.pi = start_pi_scan;
  features.work.scans.lp = start_lp_scan;
  // Only stored here: no update check, site check or PI sync is begun by building the features.
  features.work.check_for_update = check_for_update;
  features.work.run_site_check = run_site_check;
  features.work.run_pi_sync = pi_sync_job;
  features.work.run_tracker_tick = [] { run_tracker_tick(); };
  return features;
}

}  // namespace brelvix::app
