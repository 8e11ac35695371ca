// The pilot commands: `chars` lists the stored pilots, `set` labels one, `login` signs one in.
#include <algorithm>

#include <fmt/format.h>

#include "base/format.hpp"
#include "base/text.hpp"
#include "cli/commands.hpp"
#include "core/pilots/login_attempt.hpp"
#include "core/pilots/loopback_login.hpp"
#include "core/pilots/open_in_browser.hpp"
#include "base/unicode.hpp"

namespace brelvix::cli {
namespace {

// Pads to a width counted in characters; a longer text pushes the rest of the line right.
std::string padded(std::string_view text, size_t width) {
  // UTF-8 continuation bytes carry the top bits 10, so counting the other bytes counts code
  // points: "é" is the two bytes C3 A9 and counts once.
  size_t characters = static_cast<size_t>(std::ranges::count_if(text, [](char c) { return (c & 0xC0) != 0x80; }));
  std::string out(text);
  // The subtraction is unsigned, so without the test a text longer than the column would ask for
  // an enormous run of spaces.
  if (characters < width) out.append(width - characters, ' ');
  return out;
}

// The header and the pilot rows are both built here, which keeps their columns aligned. The token
// text comes last and gets no padding.
std::string table_line(std::string_view marker, std::string_view name, std::string_view id, std::string_view account,
                       std::string_view token) {
  return padded(marker, 2) + padded(name, 28) + padded(id, 12) + padded(account, 14) + std::string(token);
}

// The relogin flag is tested first, so a pilot who must sign in again is shown that way even while
// the token is unexpired. Minutes are cut, not rounded: 119 seconds left reads as 1m, 59 seconds
// as 0m.
std::string token_state(const core::Character& pilot, double now) {
  if (pilot.needs_relogin) return "RELOGIN NEEDED";
  if (pilot.expires_at > now) return fmt::format("ok ({}m left)", static_cast<int64_t>((pilot.expires_at - now) / 60));
  return "ok (refreshes on use)";
}

// A fixed order by id makes the choice between equal names, and the list in the "ambiguous"
// message, independent of the store's own order.
std::vector<core::Character> by_id(const core::CharacterStore& store) {
  std::vector<core::Character> pilots = store.list();
  std::ranges::sort(pilots, {}, &core::Character::character_id);
  return pilots;
}

}  // namespace

std::expected<core::Character, core::StoreError> cli_select_character(const core::CharacterStore& store,
                                                                      std::string_view query) {
  if (auto id = base::parse_i64(query)) {
    // A number that is no stored id falls through to the name search, so a pilot whose name is all
    // digits can still be found.
    if (auto pilot = store.get(*id)) return *pilot;
  }
  std::vector<core::Character> pilots = by_id(store);
  std::string lowered = base::utf8_lower(query);
  for (const core::Character& pilot : pilots) {
    // The exact pass covers all pilots before prefixes are tried: with Ann and Anna stored, "ann"
    // selects Ann instead of being ambiguous. If two names are equal ignoring case, the lower id
    // wins.
    if (base::utf8_lower(pilot.name) == lowered) return pilot;
  }
  std::vector<core::Character> candidates;
  for (const core::Character& pilot : pilots) {
    if (base::utf8_lower(pilot.name).starts_with(lowered)) candidates.push_back(pilot);
  }
  if (candidates.size() == 1) return candidates.front();
  if (candidates.empty()) {
    return std::unexpected(core::StoreError::message(fmt::format("No character matching '{}'. Run `brelvix chars`.", query)));
  }
  std::string names;
  for (const core::Character& pilot : candidates) names += (names.empty() ? "" : ", ") + pilot.name;
  return std::unexpected(core::StoreError::message(fmt::format("'{}' is ambiguous: {}", query, names)));
}

int cli_list_characters(std::ostream& out, std::ostream& err) {
  auto store = core::load_character_store();
  if (!store) {
    err << store.error().display_text() << "\n";
    return 1;
  }
  std::vector<core::Character> pilots = store->list();
  if (pilots.empty()) {
    out << "No characters yet. Run `brelvix login`.\n";
    return 0;
  }
  // Read once, so that all rows are judged against the same moment.
  double now = base::unix_now();
  out << table_line("", "Character", "ID", "Account", "Token") << "\n";
  for (const core::Character& pilot : pilots) {
    out << table_line(pilot.main ? "* " : "", pilot.name, std::to_string(pilot.character_id),
                      pilot.account.empty() ? "-" : pilot.account, token_state(pilot, now))
        << "\n";
  }
  return 0;
}

int cli_set_character(std::string_view who, std::optional<std::string> account, std::optional<std::string> role,
                      bool main, std::ostream& out, std::ostream& err) {
  auto fail = [&](const core::StoreError& error) {
    err << error.display_text() << "\n";
    return 1;
  };
  auto store = core::load_character_store();
  if (!store) return fail(store.error());
  // This is a copy of the stored pilot; the edits below go to the store by id.
  auto pilot = cli_select_character(*store, who);
  if (!pilot) return fail(pilot.error());
  if (auto changed = store->set_account_role(pilot->character_id, std::move(account), std::move(role)); !changed) {
    return fail(changed.error());
  }
  if (main) store->set_main(pilot->character_id);
  // One save follows the label, the role and the main flag. An unknown pilot or a refused label or
  // role returns before it.
  if (auto saved = store->save(); !saved) return fail(saved.error());
  out << "Updated " << pilot->name << ".\n";
  return 0;
}

int cli_login(std::string_view account, std::ostream& out, std::ostream& err) {
  auto attempt = core::LoginAttempt::create(std::string(account));
  if (!attempt) {
    err << attempt.error() << "\n";
    return 1;
  }
  // The address has to be built before the attempt is moved into run_loopback_login below.
  std::string address = core::build_authorize_url(*attempt);
  // Flushed now: the address is the way out when no browser opens, and the wait is long.
  out << "Opening EVE login. If the browser stays closed, visit:\n" << address << std::endl;
  (void)core::open_in_browser(address);
  auto name = core::run_loopback_login(std::move(*attempt), false);
  if (!name) {
    err << name.error() << "\n";
    return 1;
  }
  out << "\nLogged in " << *name << "\n";
  return 0;
}

}  // namespace brelvix::cli
