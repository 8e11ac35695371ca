/*
 * Turns a pasted scanner list into stored signatures and brings the system's links into line with
 * it. paste_signatures runs the steps in a fixed order: merge and store the rows, tie signatures
 * to links, report new wormholes, then clear or set the collapse note. The rules for each step
 * come from the domain functions, and the helpers here save what those decide. The message grows
 * along the way, and the live copy of the links is refreshed after the steps that changed them.
 */
#include "app/chain/signature_paste.hpp"

#include <algorithm>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/live/signature_store.hpp"
#include "app/live/wh_link_store.hpp"
#include "base/format.hpp"
#include "core/toast.hpp"
#include "domain/chain/chain_text.hpp"
#include "domain/chain/signature_links.hpp"

namespace brelvix::app {
namespace {

using domain::Signature;
using domain::WhLink;

// Sorting by key gives the domain functions the same order on each run, whatever order the store
// returns.
std::vector<WhLink> sorted_live_links(const ChainSources& sources, double now) {
  std::vector<WhLink> links;
  for (auto& [key, link] : load_wh_links(sources.app_db, now)) links.push_back(std::move(link));
  std::ranges::sort(links, {}, &WhLink::key);
  return links;
}

// The pointer goes into the caller's vector, so it holds only until that vector grows or is
// reordered. Null means no link has the key.
WhLink* find_link(std::vector<WhLink>& links, const domain::LinkKey& key) {
  auto found = std::ranges::find(links, key, &WhLink::key);
  return found == links.end() ? nullptr : &*found;
}

// Ties the system's wormhole signatures, freshly stored, to its links; the ids linked.
std::vector<std::string> link_signatures(const ChainSources& sources, int64_t system_id, const domain::StarMap& map,
                                         double now) {
  std::vector<WhLink> links = sorted_live_links(sources, now);
  // Read back after the paste is stored, so the ties are worked out from the merged rows,
  // including codes kept from earlier.
  std::vector<Signature> signatures = load_system_signatures(sources.app_db, system_id, now);
  std::vector<std::string> linked;
  for (const domain::SignatureTie& tie : domain::tie_signatures_to_links(system_id, links, signatures, map, now)) {
    if (tie.marks_exit_side) {
      set_code_where_empty(sources.app_db, system_id, tie.sig_id, domain::EXIT_SIDE_CODE);
    }
    // A failed save doesn't stop the loop. That signature is just left out of the "Linked" part of
    // the message.
    if (save_wh_link(sources.app_db, tie.link)) linked.push_back(tie.sig_id);
  }
  return linked;
}

// Clears "probably-collapsed" on the links whose hole is in the paste again.
std::expected<bool, std::string> clear_seen_again(const ChainSources& sources, int64_t system_id,
                                                  std::span<const Signature> rows, std::vector<WhLink>& links) {
  bool changed = false;
  for (const domain::LinkKey& key : domain::collapsed_links_seen_again(system_id, rows, links)) {
    // The keys were picked from this same vector, which is why the result is dereferenced without
    // a null test. The change is made in place, so later steps see the cleared note.
    WhLink& link = *find_link(links, key);
    link.note.clear();
    if (auto saved = save_wh_link(sources.app_db, link); !saved) return std::unexpected(saved.error());
    changed = true;
  }
  return changed;
}

// Notes "probably-collapsed" on the links whose coded hole the paste lacks; their ids here.
std::expected<std::vector<std::string>, std::string> mark_vanished(const ChainSources& sources, int64_t system_id,
                                                                   std::span<const Signature> vanished,
                                                                   std::vector<WhLink>& links) {
  std::vector<std::string> collapsed;
  for (const domain::LinkKey& key : domain::links_on_vanished_signatures(system_id, vanished, links)) {
    WhLink& link = *find_link(links, key);
    // A link that already has the note is passed over, so pasting again doesn't report the same
    // hole a second time.
    if (link.note == domain::NOTE_PROBABLY_COLLAPSED) continue;
    link.mark_probably_collapsed();
    if (auto saved = save_wh_link(sources.app_db, link); !saved) return std::unexpected(saved.error());
    // A link has a signature on each side, and the message needs the one seen from the pasted
    // system.
    collapsed.push_back(*domain::sig_on_side(link, system_id));
  }
  return collapsed;
}

}  // namespace

// One time value serves every load, save and link step, so all of them judge age by the same
// moment. A paste without signature rows is refused before anything is written.
std::expected<std::string, std::string> paste_signatures(const ChainSources& sources, int64_t system_id,
                                                         std::string_view text, double now) {
  std::vector<Signature> pasted = domain::parse_probe_scanner_paste(text);
  if (pasted.empty()) return std::unexpected(std::string("That paste had no signature rows."));
  // The rows from before the paste must be loaded before the store call below, since they are
  // later compared with the merged rows to find new wormholes.
  std::vector<Signature> stored = load_system_signatures(sources.app_db, system_id, now);
  domain::PasteMerge merge = domain::merge_pasted_signatures(stored, pasted);
  if (auto written = store_pasted_signatures(sources.app_db, system_id, merge.rows, now); !written) {
    return std::unexpected(written.error());
  }
  // A paste of one signature says nothing about the others.
  const bool whole_scanner = merge.rows.size() > 1;
  std::string message = fmt::format("Saved {} signature(s).", merge.rows.size());
  // With one row, the others may simply not have been copied. With two or more, the paste is taken
  // as the full scanner, and absent signatures are named here and may mark links below.
  if (whole_scanner && !merge.vanished.empty()) {
    std::vector<std::string_view> ids;
    for (const Signature& row : merge.vanished) ids.push_back(row.sig_id);
    message += fmt::format(" Not in this paste: {}.", fmt::join(ids, ", "));
  }

  std::shared_ptr<const domain::StarMap> map = sources.star_map();
  // Without the star map only the tying of signatures to links is skipped. Storing, new wormholes
  // and collapse notes still go ahead.
  if (map) {
    std::vector<std::string> linked = link_signatures(sources, system_id, *map, now);
    if (!linked.empty()) {
      refresh_live_links(sources.app_db, *sources.live);
      message += fmt::format(" Linked {}.", fmt::join(linked, ", "));
    }
  }

  // Loaded again because link_signatures may have just saved changed links. Saving notes onto
  // copies from before that would undo the new ties.
  std::vector<WhLink> links = sorted_live_links(sources, now);
  std::vector<std::string> fresh = domain::new_wormhole_ids(stored, merge.rows);
  if (!fresh.empty()) {
    std::string ids = fmt::format("{}", fmt::join(fresh, ", "));
    message += fmt::format(" New wormhole: {}.", ids);
    core::show_toast("New wormhole",
                     fmt::format("{} in {}.", ids, domain::starmap_name_or_id(map.get(), system_id)));
  }

  // Clearing runs for any paste, since one row is enough to prove its hole is there. Marking needs
  // the whole scanner, because it rests on what is absent.
  auto cleared = clear_seen_again(sources, system_id, merge.rows, links);
  if (!cleared) return std::unexpected(cleared.error());
  std::vector<std::string> collapsed;
  if (whole_scanner) {
    auto marked = mark_vanished(sources, system_id, merge.vanished, links);
    if (!marked) return std::unexpected(marked.error());
    collapsed = std::move(*marked);
  }
  if (!collapsed.empty()) {
    std::string ids = fmt::format("{}", fmt::join(collapsed, ", "));
    message += fmt::format(" Probably collapsed: {}.", ids);
    // Sent only for links marked by this paste, as mark_vanished returns no others.
    core::show_toast("Hole probably collapsed", fmt::format("{} is missing from the scanner.", ids));
  }
  // The map shows the live copy: it takes the notes changed here too.
  if (*cleared || !collapsed.empty()) refresh_live_links(sources.app_db, *sources.live);
  return message;
}

// Supplies the current time. The other function takes it as a parameter, so a caller can choose
// the moment.
std::expected<std::string, std::string> paste_signatures_now(const ChainSources& sources, int64_t system_id,
                                                             std::string_view text) {
  return paste_signatures(sources, system_id, text, base::unix_now());
}

}  // namespace brelvix::app
