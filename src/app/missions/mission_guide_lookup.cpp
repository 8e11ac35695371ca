/*
 * Fetches a wiki page by title and parses it into a guide; a failed fetch returns the wiki
 * client's error text before any parsing is tried.
 */
#include "app/missions/mission_guide_lookup.hpp"

#include "app/wiki/wiki_answers.hpp"
#include "app/wiki/wiki_client.hpp"

namespace brelvix::app {

std::expected<domain::MissionGuide, std::string> load_mission_guide(std::string_view title) {
  auto stored = wiki_fetch_page(core::open_static_cache(), std::string(title));
  if (!stored) return std::unexpected(stored.error());
  WikiPage page = read_wiki_page(*stored, title);
  return domain::parse_mission_guide(page.title, page.wikitext);
}

}  // namespace brelvix::app
