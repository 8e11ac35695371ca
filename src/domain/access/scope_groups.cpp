/*
 * Holds the fixed table that sorts sign-in scopes into groups and answers two questions from it:
 * which groups a pilot's grants leave incomplete, and which group lists a given scope. Both
 * lookups walk the table in order and hand out pointers into it, so callers must not free them and
 * the pointers stay valid after the call. The rows hold only views of the scope arrays, which have
 * static storage for that reason.
 */
#include "domain/access/scope_groups.hpp"

#include <algorithm>

namespace brelvix::domain {
namespace {

constexpr std::array<std::string_view, 1> WALLET = {"esi-wallet.read_character_wallet.v1"};
constexpr std::array<std::string_view, 5> ASSETS = {
    "esi-assets.read_assets.v1", "esi-markets.read_character_orders.v1", "esi-fittings.read_fittings.v1",
    "esi-contracts.read_character_contracts.v1", "esi-characters.read_loyalty.v1"};
constexpr std::array<std::string_view, 4> SKILLS = {"esi-skills.read_skills.v1", "esi-skills.read_skillqueue.v1",
                                                    "esi-clones.read_clones.v1", "esi-clones.read_implants.v1"};
constexpr std::array<std::string_view, 3> LOCATION = {"esi-location.read_location.v1", "esi-location.read_online.v1",
                                                      "esi-location.read_ship_type.v1"};
constexpr std::array<std::string_view, 1> MINING = {"esi-industry.read_character_mining.v1"};
constexpr std::array<std::string_view, 1> WINDOW = {"esi-ui.open_window.v1"};
constexpr std::array<std::string_view, 1> ROUTE = {"esi-ui.write_waypoint.v1"};
constexpr std::array<std::string_view, 2> FLEET = {"esi-fleets.read_fleet.v1", "esi-fleets.write_fleet.v1"};
constexpr std::array<std::string_view, 2> CONTACTS = {"esi-characters.read_contacts.v1",
                                                      "esi-characters.write_contacts.v1"};

}  // namespace

// The row count is part of the type here and in the header's extern declaration, so a new group
// changes both. A row left out of the braces would have no scopes and would always count as
// complete.
const std::array<ScopeGroup, 9> SCOPE_GROUPS = {{
    {"wallet", "Wallet", "Finances, the wallet tab, and net worth.", WALLET},
    {"assets", "Assets and orders", "Hangars, fittings, contracts, loyalty points, and your market orders.", ASSETS},
    {"skills", "Skills and clones", "The training queue, what you can fly, and jump clones.", SKILLS},
    {"location", "Location", "Where you are, for the chain map and the fleet strip.", LOCATION},
    {"mining", "Mining ledger", "Ore mined, by day.", MINING},
    {"window", "Open a market window", "The Open button on flips and the trade ticket.", WINDOW},
    {"route", "Set a destination", "Routes can set the autopilot.", ROUTE},
    {"fleet", "Fleet invite", "The flag on the fleet strip invites your other online pilots.", FLEET},
    {"contacts", "Mark gankers in local",
     "Gank Watch sets one gank to -5 (orange) and repeat gankers to -10 (red).", CONTACTS},
}};

std::vector<const ScopeGroup*> scope_groups(const std::vector<std::string>& granted, bool needs_relogin) {
  std::vector<const ScopeGroup*> missing;
  for (const ScopeGroup& group : SCOPE_GROUPS) {
    // A group counts only as a whole: with the fleet read scope granted but not the write scope,
    // "fleet" is still reported. A needed login skips the comparison, so old grants can't hide a
    // group.
    bool complete = !needs_relogin && std::ranges::all_of(group.scopes, [&](std::string_view scope) {
      return std::ranges::find(granted, scope) != granted.end();
    });
    // The loop variable is a reference, so this is the address of the table's own row; a copy
    // would leave the pointer dangling.
    if (!complete) missing.push_back(&group);
  }
  return missing;
}

const ScopeGroup* scope_group_of(std::string_view scope) {
  auto group = std::ranges::find_if(SCOPE_GROUPS, [&](const ScopeGroup& each) {
    return std::ranges::find(each.scopes, scope) != each.scopes.end();
  });
  // A scope listed in two groups would give the earlier row.
  return group == SCOPE_GROUPS.end() ? nullptr : &*group;
}

}  // namespace brelvix::domain
