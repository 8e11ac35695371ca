/*
 * Holds the fixed table behind the navigation and the lookup that turns an address into one of its
 * rows. nav_entry_for asks the rows in turn whether they match a path without its query plus an
 * optional `tab` value, and hands back the first that does. Two rows share the route "/flips", so
 * matching takes the tab into account and an untabbed row checks the rest of the table before it
 * accepts a tab. The table is constant, so lookups need no locking and the pointers handed out
 * stay good.
 */
#include "app/server/nav_table.hpp"

namespace brelvix::app {
namespace {

// The adjacent raw strings join into one literal, so a shape can be added as a further R"(...)"
// piece without a separator. The view points at static storage, which is why the table can keep it
// without a copy.
constexpr std::string_view ICON_DASHBOARD =
    R"(<rect x="3" y="3" width="8" height="11" rx="2"/><rect x="13" y="3" width="8" height="6" rx="2"/>)"
    R"(<rect x="3" y="16" width="8" height="5" rx="2"/><rect x="13" y="11" width="8" height="10" rx="2"/>)";
constexpr std::string_view ICON_PREVIEWS =
    R"(<rect x="3" y="4" width="13" height="10" rx="1.5"/><rect x="8" y="10" width="13" height="10" rx="1.5"/>)";
constexpr std::string_view ICON_ACCESS =
    R"(<circle cx="7" cy="12" r="4"/><path d="M11 12h10"/><path d="M17 12v3"/><path d="M20 12v2"/>)";
constexpr std::string_view ICON_FLIPS = R"(<path d="M7 20V4"/><path d="M3 8l4-4 4 4"/><path d="M17 4v16"/>)"
                                        R"(<path d="M13 16l4 4 4-4"/>)";
constexpr std::string_view ICON_ORDERS = R"(<path d="M6 3h9l4 4v14H6z"/><path d="M9 10h7"/><path d="M9 14h7"/>)"
                                         R"(<path d="M9 18h5"/>)";
constexpr std::string_view ICON_MARKET = R"(<path d="M4 10v10h16V10"/><path d="M3 10l2-6h14l2 6z"/>)"
                                         R"(<path d="M10 20v-6h4v6"/>)";
constexpr std::string_view ICON_PLEX = R"(<path d="M12 2l8.7 5v10L12 22l-8.7-5V7z"/>)"
                                       R"(<path d="M10 16V8h3a2.5 2.5 0 0 1 0 5h-3"/>)";
constexpr std::string_view ICON_MINING = R"(<path d="M4 8c4-4 12-4 16 0"/><path d="M12 5l-7 16"/>)";
constexpr std::string_view ICON_INDUSTRY = R"(<path d="M3 21V11l5 3v-3l5 3v-3l5 3V4h3v17z"/>)"
                                           R"(<path d="M7 18h2"/><path d="M12 18h2"/>)";
constexpr std::string_view ICON_PI = R"(<circle cx="12" cy="12" r="5"/>)"
                                     R"(<path d="M4.5 15.5C1.5 18 2 20 5 19.5c3-.5 8-3.5 12-7.5s5.5-7 3-7.5c-1.5-.3-3.5.5-5 1.5"/>)";
constexpr std::string_view ICON_LP = R"(<path d="M3 7h18v3a2 2 0 0 0 0 4v3H3v-3a2 2 0 0 0 0-4z"/>)"
                                     R"(<path d="M12 9.5l.9 1.8 2 .3-1.4 1.4.3 2-1.8-.9-1.8.9.3-2-1.4-1.4 2-.3z"/>)";
constexpr std::string_view ICON_FINANCES = R"(<path d="M3 20h18"/><path d="M4 16l5-5 4 3 7-8"/>)";
constexpr std::string_view ICON_ALTS = R"(<circle cx="9" cy="8" r="3.5"/><path d="M2.5 20a6.5 6.5 0 0 1 13 0"/>)"
                                       R"(<path d="M15 4.5a3.5 3.5 0 0 1 0 7"/><path d="M18 14a6.5 6.5 0 0 1 3.5 6"/>)";
constexpr std::string_view ICON_CLONES =
    R"(<rect x="3" y="3" width="12" height="12" rx="2"/><rect x="9" y="9" width="12" height="12" rx="2"/>)";
constexpr std::string_view ICON_MISSIONS = R"(<path d="M5 19L19 5"/><path d="M12 5h7v7"/><path d="M12 19H5v-7"/>)";
constexpr std::string_view ICON_FITTINGS = R"(<path d="M12 2c3 3 5 8 5 13l-2 6H9l-2-6c0-5 2-10 5-13z"/>)"
                                           R"(<path d="M5 13h14"/>)";
constexpr std::string_view ICON_GANKERS = R"(<path d="M12 3l8 3v6c0 5-3.5 8-8 9-4.5-1-8-4-8-9V6z"/>)"
                                          R"(<path d="M9 9l6 6"/><path d="M15 9l-6 6"/>)";
constexpr std::string_view ICON_ROUTES = R"(<circle cx="5" cy="19" r="2"/><circle cx="19" cy="5" r="2"/>)"
                                         R"(<path d="M7 19h7a3 3 0 0 0 0-6h-4a3 3 0 0 1 0-6h7"/>)";
constexpr std::string_view ICON_MAP = R"(<circle cx="5" cy="6" r="2.5"/><circle cx="19" cy="8" r="2.5"/>)"
                                      R"(<circle cx="11" cy="19" r="2.5"/><path d="M7.5 6.5l9 1"/>)"
                                      R"(<path d="M6 8.5l4 8"/><path d="M17.5 10l-5 7"/>)";
constexpr std::string_view ICON_SEARCH = R"(<circle cx="10.5" cy="10.5" r="6.5"/><path d="M15.5 15.5L21 21"/>)";

// Builds a row without tab or badge, with one text serving as both title and label. A row that
// needs a tab, a badge or a separate label is written out in full in the table, as "orders" is.
constexpr NavEntry row(std::string_view slug, std::string_view title, std::string_view path, std::string_view icon,
                       uint8_t group) {
  return {slug, title, title, path, icon, std::nullopt, std::nullopt, group};
}

}  // namespace

// The size is part of the type and has to agree with the header. A row too many doesn't compile,
// but a row too few does: it leaves an empty entry at the end.
const std::array<NavEntry, 20> NAV_TABLE = {{
    row("dashboard", "Fleet overview", "/", ICON_DASHBOARD, 0),
    row("previews", "Client previews", "/previews", ICON_PREVIEWS, 0),
    row("access", "EVE access", "/access", ICON_ACCESS, 0),
    row("flips", "Flip finder", "/flips", ICON_FLIPS, 1),
    {"orders", "My orders", "My orders", "/flips?tab=orders", ICON_ORDERS, "orders", "outbid", 1},
    row("market", "Market hubs", "/market", ICON_MARKET, 1),
    row("plex", "PLEX invest", "/plex", ICON_PLEX, 1),
    row("mining", "Mining", "/mining", ICON_MINING, 1),
    row("industry", "Industry", "/industry", ICON_INDUSTRY, 1),
    row("pi", "Planets (PI)", "/pi", ICON_PI, 1),
    row("lp", "LP store", "/lp", ICON_LP, 1),
    row("finances", "Finances", "/finances", ICON_FINANCES, 1),
    row("alts", "Alts", "/alts", ICON_ALTS, 2),
    row("clones", "Clones", "/clones", ICON_CLONES, 2),
    row("missions", "Mission helper", "/missions", ICON_MISSIONS, 2),
    row("fittings", "Fittings", "/fittings", ICON_FITTINGS, 2),
    row("gankers", "Gank Watch", "/gankers", ICON_GANKERS, 3),
    row("routes", "Routes", "/routes", ICON_ROUTES, 3),
    row("map", "Chain map", "/map", ICON_MAP, 3),
    row("search", "Item search", "/search", ICON_SEARCH, 3),
}};

// Without a "?" the find gives npos and the whole path comes back; "/flips?tab=orders" gives
// "/flips". The result is a view into the argument, so it must not outlive that text.
std::string_view strip_query(std::string_view path) { return path.substr(0, path.find('?')); }

// Expects `request_path` already without its query, since only the row's own path is stripped
// here.
bool NavEntry::matches(std::string_view request_path, std::optional<std::string_view> request_tab) const {
  if (strip_query(path) != request_path) return false;
  // A tabbed row needs exactly its tab: "/flips" with no tab or with another tab is not "orders".
  if (tab) return request_tab && *request_tab == *tab;
  if (!request_tab) return true;
  // An untabbed row answers for every tab that no row of the same path claims.
  for (const NavEntry& other : NAV_TABLE) {
    // For "/flips" with tab "orders" the "flips" row gives way here, while with a tab that no row
    // claims, say "history", it keeps the request and the screen gets to see that tab.
    if (other.tab && strip_query(other.path) == request_path && *other.tab == *request_tab) return false;
  }
  return true;
}

// Gives null when no row matches, which the caller has to handle. With the present rows at most
// one can match a request, so their order matters for display and not for this lookup.
const NavEntry* nav_entry_for(std::string_view path, std::optional<std::string_view> tab) {
  for (const NavEntry& entry : NAV_TABLE) {
    if (entry.matches(path, tab)) return &entry;
  }
  return nullptr;
}

}  // namespace brelvix::app
