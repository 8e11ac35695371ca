// The ESI scopes every sign-in asks for, in the order of the "scope" parameter.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace brelvix::core {

// The size is written out and must change together with the list. An entry too many does not
// compile, but one too few does: with 29 texts and a size of 30 the last element would be an empty
// view, and `sso_scopes` would end its string with a stray blank. The order here is the order in
// the joined string. Being inline, the array is one object shared by all the sources that include
// it.
inline constexpr std::array<std::string_view, 30> SSO_SCOPES = {
    "esi-alliances.read_contacts.v1",
    "esi-assets.read_assets.v1",
    "esi-characters.read_blueprints.v1",
    "esi-characters.read_contacts.v1",
    "esi-characters.write_contacts.v1",
    "esi-characters.read_loyalty.v1",
    "esi-characters.read_notifications.v1",
    "esi-characters.read_standings.v1",
    "esi-clones.read_clones.v1",
    "esi-clones.read_implants.v1",
    "esi-contracts.read_character_contracts.v1",
    "esi-corporations.read_contacts.v1",
    "esi-fittings.read_fittings.v1",
    "esi-fleets.read_fleet.v1",
    "esi-fleets.write_fleet.v1",
    "esi-industry.read_character_jobs.v1",
    "esi-industry.read_character_mining.v1",
    "esi-killmails.read_killmails.v1",
    "esi-location.read_location.v1",
    "esi-location.read_online.v1",
    "esi-location.read_ship_type.v1",
    "esi-mail.read_mail.v1",
    "esi-markets.read_character_orders.v1",
    "esi-planets.manage_planets.v1",
    "esi-skills.read_skillqueue.v1",
    "esi-skills.read_skills.v1",
    "esi-universe.read_structures.v1",
    "esi-ui.open_window.v1",
    "esi-ui.write_waypoint.v1",
    "esi-wallet.read_character_wallet.v1",
};

// The scopes joined by single blanks.
std::string sso_scopes();

}  // namespace brelvix::core
