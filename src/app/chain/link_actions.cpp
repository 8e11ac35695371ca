/*
 * Applies the player's changes to the saved wormhole links. Each public function loads the links,
 * finds the link or chain meant, writes the change to the database and then calls
 * refresh_live_links, so the live copy is reloaded after a successful write and left alone on a
 * failure. Edits of one link are made on a copy that is then saved; deletions and chain-wide
 * changes go through in_transaction, so they take effect whole or not at all.
 */
#include "app/chain/link_actions.hpp"

#include <algorithm>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include "app/live/signature_store.hpp"
#include "app/live/wh_link_store.hpp"
#include "base/format.hpp"
#include "core/app_db.hpp"
#include "domain/chain/chain_graph.hpp"
#include "domain/chain/kspace_sides.hpp"

namespace brelvix::app {
namespace {

using domain::WhLink;

// Answers both a system id below 1 and a system that is in no chain of the loaded links.
constexpr std::string_view CHAIN_GONE = "That chain is already gone.";
constexpr std::string_view PICK_SIGNATURE = "Pick the signature.";

// The ends are matched column by column, so the key must have them in the stored order. A key
// without a row deletes nothing and is no error, which lets a link that vanished since the load
// pass quietly.
void delete_link(core::AppDb& db, const domain::LinkKey& key) {
  SQLite::Statement remove(db, "DELETE FROM wh_links WHERE a = ?1 AND b = ?2");
  remove.bind(1, key.a);
  remove.bind(2, key.b);
  remove.exec();
}

// Runs the statements of `change` between BEGIN DEFERRED and COMMIT; on a failure rolls back
// (when the connection is still inside the transaction) and answers the database's text.
std::expected<void, std::string> in_transaction(const std::filesystem::path& app_db,
                                                const std::function<void(core::AppDb&)>& change) {
  auto db = core::open_app_db(app_db);
  if (!db) return std::unexpected(db.error());
  try {
    db->exec("BEGIN DEFERRED");
    change(*db);
    db->exec("COMMIT");
    return {};
  } catch (const std::exception& e) {
    // SQLite rolls back by itself on some errors, and a ROLLBACK after that would fail. Autocommit
    // is 0 just while a transaction is open. A failure of the rollback itself is swallowed so that
    // the text of the first error is the one returned.
    if (sqlite3_get_autocommit(db->getHandle()) == 0) {
      try {
        db->exec("ROLLBACK");
      } catch (const std::exception&) {
      }
    }
    return std::unexpected(std::string(e.what()));
  }
}

// Sorting by key gives the grouping the same input whatever order the map iterates in.
std::vector<WhLink> sorted_links(const domain::LinkMap& links) {
  std::vector<WhLink> sorted;
  for (const auto& [key, link] : links) sorted.push_back(link);
  std::ranges::sort(sorted, {}, &WhLink::key);
  return sorted;
}

// The system's chain among the links; a system without links is a chain of its own.
std::optional<domain::WhChain> chain_of(std::span<const WhLink> links, int64_t system, double now) {
  int64_t preferred[] = {system};
  for (domain::WhChain& chain : domain::group_links_into_chains(links, now, preferred)) {
    // The chain is moved out of the vector the loop iterates over, which is discarded on return.
    if (domain::chain_contains_system(chain, system)) return std::move(chain);
  }
  return std::nullopt;
}

// Clears both marks together, so that setting one afterwards leaves the other off.
void clear_mass(WhLink& link) { link.critical = link.reduced = false; }

// The mark of "crit" or "reduced": a second press clears it.
std::string toggle_mass(WhLink& link, bool WhLink::*mark, std::string_view marked_note) {
  // Pressing "crit" on a reduced link finds critical off, clears both marks and sets critical, so
  // reduced is gone. Pressing "crit" again clears both and doesn't bring reduced back.
  if (link.*mark) {
    clear_mass(link);
    return "Mass mark cleared.";
  }
  clear_mass(link);
  link.*mark = true;
  return std::string(marked_note);
}

// Names the link's hole in `system`; the stored signature's code gives the hole's type.
NoteResult tie_signature(const ChainSources& sources, WhLink& link, int64_t system, std::string_view sig_id,
                         const domain::StarMap* map, double now) {
  // A system on neither end would land on `sig_b` of the wrong system.
  if (system == 0 || sig_id.empty() || (system != link.a && system != link.b)) {
    // The link is still untouched here, and the caller doesn't save it after a failure.
    return NoteResult::failure(std::string(PICK_SIGNATURE));
  }
  // Stays empty when the signature isn't stored for this system or has no code; the link is named
  // all the same.
  std::string code;
  for (const domain::Signature& row : load_system_signatures(sources.app_db, system, now)) {
    if (row.sig_id == sig_id) code = row.code;
  }
  link.set_sig(system, std::string(sig_id));
  // Without a star map or a code, the link keeps the code it had.
  if (map && !code.empty()) link.set_code(code, *map);
  return NoteResult::success("Chain updated.");
}

// Changes the link in memory and leaves the saving to the caller. The system, the signature id and
// the map matter to "sig" alone. "delete" must be handled before this call, as here it would count
// as unknown.
NoteResult change_link(const ChainSources& sources, WhLink& link, std::string_view action, int64_t system,
                       std::string_view sig_id, const domain::StarMap* map, double now) {
  if (action == "eol") {
    // A toggle: the first press records the current time, the next removes it.
    if (link.eol_at) {
      link.eol_at.reset();
    } else {
      link.eol_at = now;
    }
    return NoteResult::success("Chain updated.");
  }
  if (action == "crit") return NoteResult::success(toggle_mass(link, &WhLink::critical, "Marked critical."));
  if (action == "reduced") return NoteResult::success(toggle_mass(link, &WhLink::reduced, "Marked reduced."));
  if (action == "fresh") {
    clear_mass(link);
    return NoteResult::success("Mass mark cleared.");
  }
  if (action == "confirm") {
    link.kind = "wormhole";
    return NoteResult::success("Chain updated.");
  }
  if (action == "sig") return tie_signature(sources, link, system, sig_id, map, now);
  return NoteResult::failure(fmt::format("Unknown link action {}.", action));
}

}  // namespace

NoteResult apply_link_action(const ChainSources& sources, int64_t a, int64_t b, std::string_view action,
                             int64_t system, std::string_view sig_id) {
  double now = base::unix_now();
  std::shared_ptr<const domain::StarMap> map = sources.star_map();
  domain::LinkMap links = load_wh_links(sources.app_db, now);
  // link_key builds the key for the pair, so the caller may pass the ends either way round.
  auto found = links.find(domain::link_key(a, b));
  if (found == links.end()) return NoteResult::failure("That link isn't in the chain.");
  // A copy, so a refused action or a failed save leaves the loaded links as they were.
  WhLink link = found->second;
  if (action == "delete") {
    auto deleted = in_transaction(sources.app_db, [&](core::AppDb& db) { delete_link(db, link.key()); });
    if (!deleted) return NoteResult::failure(deleted.error());
    refresh_live_links(sources.app_db, *sources.live);
    return NoteResult::success("Chain updated.");
  }
  NoteResult result = change_link(sources, link, action, system, sig_id, map.get(), now);
  // An unknown action or a signature that can't be tied stops here, before the save and the
  // reload.
  if (!result.ok) return result;
  if (auto saved = save_wh_link(sources.app_db, link); !saved) return NoteResult::failure(saved.error());
  refresh_live_links(sources.app_db, *sources.live);
  return result;
}

NoteResult remove_wh_chain(const ChainSources& sources, int64_t system) {
  if (system < 1) return NoteResult::failure(std::string(CHAIN_GONE));
  double now = base::unix_now();
  std::vector<WhLink> links = sorted_links(load_wh_links(sources.app_db, now));
  auto chain = chain_of(links, system, now);
  if (!chain) return NoteResult::failure(std::string(CHAIN_GONE));
  // The deletions share one transaction: if the second of three fails, the first is undone and the
  // chain stays whole.
  auto removed = in_transaction(sources.app_db, [&](core::AppDb& db) {
    for (const WhLink& link : chain->links) delete_link(db, link.key());
  });
  if (!removed) return NoteResult::failure(removed.error());
  refresh_live_links(sources.app_db, *sources.live);
  size_t count = chain->links.size();
  return NoteResult::success(fmt::format("Removed the chain, {} {}.", count, count == 1 ? "link" : "links"));
}

NoteResult drop_wormhole_keep_kspace(const ChainSources& sources, int64_t system) {
  std::shared_ptr<const domain::StarMap> map = sources.star_map();
  // The split below needs the map to tell k-space from wormhole systems, so without it nothing is
  // read or changed.
  if (!map) return NoteResult::failure("The star map isn't loaded yet.");
  if (system < 1) return NoteResult::failure(std::string(CHAIN_GONE));
  double now = base::unix_now();
  domain::LinkMap loaded = load_wh_links(sources.app_db, now);
  auto chain = chain_of(sorted_links(loaded), system, now);
  if (!chain) return NoteResult::failure(std::string(CHAIN_GONE));
  domain::KspaceSplit split = domain::kspace_side_links(chain->links, *map);
  // Nothing to delete and nothing to mark means the chain is left alone, with no transaction and
  // no reload.
  if (split.kept.empty() && split.dropped.empty()) return NoteResult::failure("That chain has no wormhole to drop.");
  auto dropped = in_transaction(sources.app_db, [&](core::AppDb& db) {
    for (const domain::LinkKey& key : split.dropped) delete_link(db, key);
    // One statement serves all the kept links and is reset before each binding. It writes the note
    // and no other column, so the rest of the row stays as stored.
    SQLite::Statement mark(db, "UPDATE wh_links SET note = ?1 WHERE a = ?2 AND b = ?3");
    for (const domain::LinkKey& key : split.kept) {
      // Works on a copy to get the note that mark_gone sets. A key missing from the loaded links
      // would make at() throw, which rolls back the deletions above too.
      WhLink link = loaded.at(key);
      link.mark_gone();
      mark.reset();
      mark.bind(1, link.note);
      mark.bind(2, key.a);
      mark.bind(3, key.b);
      mark.exec();
    }
  });
  if (!dropped) return NoteResult::failure(dropped.error());
  refresh_live_links(sources.app_db, *sources.live);
  return NoteResult::success(fmt::format("Kept the {}. The wormhole is off this chain.",
                                         split.kept.size() == 1 ? "k-space side" : "k-space sides"));
}

}  // namespace brelvix::app
