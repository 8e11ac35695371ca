/*
 * Carries out the signature forms of one system against the stored signatures and links.
 * dispatch_signature_form chooses the work by the action's name and hands pastes on to
 * paste_signatures_now. Setting a code touches two stores in turn, first the signature and then
 * the links tied to it, before the live copy of the links is refreshed.
 */
#include "app/chain/signature_actions.hpp"

#include <vector>

#include <fmt/format.h>

#include "app/chain/signature_paste.hpp"
#include "app/live/signature_store.hpp"
#include "app/live/wh_link_store.hpp"
#include "base/format.hpp"
#include "base/text.hpp"
#include "domain/chain/probe_scanner.hpp"

namespace brelvix::app {
namespace {

// The links whose hole in the system is that signature.
bool names_hole(const domain::WhLink& link, int64_t system_id, std::string_view sig_id) {
  // When the system is the link's a side, sig_a alone decides. The b side is looked at only
  // otherwise.
  if (link.a == system_id) return link.sig_a == sig_id;
  return link.b == system_id && link.sig_b == sig_id;
}

// Gives the links tied to the signature its code; the first failed save ends it.
std::expected<void, std::string> code_tied_links(const ChainSources& sources, int64_t system_id,
                                                 std::string_view sig_id, const std::string& code,
                                                 const domain::StarMap& map) {
  for (auto& [key, link] : load_wh_links(sources.app_db, base::unix_now())) {
    if (!names_hole(link, system_id, sig_id)) continue;
    link.set_code(code, map);
    if (auto saved = save_wh_link(sources.app_db, link); !saved) return saved;
  }
  return {};
}

}  // namespace

std::expected<std::string, std::string> dispatch_signature_form(const ChainSources& sources,
                                                                const SignaturesForm& form) {
  if (form.action == "code") return set_signature_code(sources, form.system, form.sig_id, form.code);
  if (form.action == "remove_missing") return remove_missing_signatures(sources, form.system);
  // Any other action lands here, an empty one included.
  return paste_signatures_now(sources, form.system, form.text);
}

// Blank text clears the code. Typed text is normalised and must name a type in the star map before
// anything is stored, so a mistyped code leaves the signature as it was.
std::expected<std::string, std::string> set_signature_code(const ChainSources& sources, int64_t system_id,
                                                           std::string_view sig_id, std::string_view code_text) {
  std::string code;
  std::shared_ptr<const domain::StarMap> map;
  if (!base::trim(code_text).empty()) {
    auto normalised = domain::normalise_wh_code(code_text);
    if (!normalised) return std::unexpected(fmt::format("{} isn't a wormhole code (like B274 or K162).", code_text));
    map = sources.star_map();
    if (!map) return std::unexpected(std::string("The star map isn't loaded yet."));
    if (!map->wh_type(*normalised)) return std::unexpected(fmt::format("No wormhole type {} in CCP's data.", *normalised));
    code = std::move(*normalised);
  }
  auto updated = update_signature_code(sources.app_db, system_id, sig_id, code);
  // There are two levels of result: an error means the update failed, while a false value means no
  // such signature is stored.
  if (!updated) return std::unexpected(updated.error());
  if (!*updated) return std::unexpected(std::string("That signature is gone. Paste the scanner again."));
  // Clearing a code leaves the links' types alone.
  if (!code.empty()) {
    // The map pointer is set only when a code was given, so the test for an empty code also keeps
    // this dereference from a null map.
    if (auto coded = code_tied_links(sources, system_id, sig_id, code, *map); !coded) {
      return std::unexpected(coded.error());
    }
  }
  refresh_live_links(sources.app_db, *sources.live);
  return code.empty() ? std::string("Code cleared.") : fmt::format("Saved {}.", code);
}

// Goes by the "missing" flag on the stored rows, so it works without the scanner text.
std::expected<std::string, std::string> remove_missing_signatures(const ChainSources& sources, int64_t system_id) {
  std::vector<std::string> missing;
  for (const domain::Signature& row : load_system_signatures(sources.app_db, system_id, base::unix_now())) {
    if (row.missing) missing.push_back(row.sig_id);
  }
  if (auto removed = delete_signatures(sources.app_db, system_id, missing); !removed) {
    return std::unexpected(removed.error());
  }
  // The count is the number of flagged rows: 1 gives "1 signature", while 0 and 2 both take the
  // "s".
  return fmt::format("Removed {} signature{}.", missing.size(), missing.size() == 1 ? "" : "s");
}

}  // namespace brelvix::app
