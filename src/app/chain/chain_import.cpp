/*
 * Turns pasted chain text into stored wormhole links and answers with a sentence for the player.
 * The parser needs the star map; what it reads is filtered against the stored links, the rest is
 * saved, and the live tracker is refreshed last.
 */
#include "app/chain/chain_import.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/live/wh_link_store.hpp"
#include "base/format.hpp"
#include "domain/chain/chain_text.hpp"

namespace brelvix::app {

std::expected<std::string, std::string> import_chain_text(const ChainSources& sources, std::string_view text) {
  std::shared_ptr<const domain::StarMap> map = sources.star_map();
  if (!map) return std::unexpected(std::string("The star map isn't loaded yet."));
  domain::ChainTextParse parse = domain::parse_chain_text(text, *map, base::unix_now());
  std::string errors = fmt::format("{}", fmt::join(parse.errors, " "));
  // Parse errors fail the import only when no link was read; otherwise they are added to the end
  // of the success note.
  if (parse.links.empty()) {
    if (!errors.empty()) return std::unexpected(errors);
    return std::unexpected(std::string("Nothing to import: paste the text from a chain's Copy button."));
  }
  double now = base::unix_now();
  std::vector<domain::WhLink> keep = domain::links_to_import(parse.links, load_wh_links(sources.app_db, now), now);
  for (const domain::WhLink& link : keep) {
    if (auto saved = save_wh_link(sources.app_db, link); !saved) return std::unexpected(saved.error());
  }
  // Else the tracker's copy of a link would overwrite the imported one at the next jump.
  refresh_live_links(sources.app_db, *sources.live);
  std::string message = fmt::format("Imported {} wormhole{}.", keep.size(), keep.size() == 1 ? "" : "s");
  // Five links read and three kept gives "2 skipped". The kept links must be a selection of the
  // parsed ones, or this unsigned difference would wrap.
  if (size_t skipped = parse.links.size() - keep.size()) {
    message += fmt::format(" {} skipped: expired, or yours is as new.", skipped);
  }
  if (!errors.empty()) message += " " + errors;
  return message;
}

}  // namespace brelvix::app
