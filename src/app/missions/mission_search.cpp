/*
 * A typed name passes through three stages here. search_missions normalises it and gets page
 * titles from titles_for, which answers from the cache or asks the wiki. Titles that split into a
 * mission become hits straight away; the others are ranked, and up to `limit` of them are fetched
 * so that the page itself can decide. merged then folds hits for the same name, variant and level,
 * and sort_hits orders the rest. A failed title search ends the call with its error, while a page
 * that can't be fetched is just left out.
 */
#include "app/missions/mission_search.hpp"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

#include "app/wiki/wiki_answers.hpp"
#include "app/wiki/wiki_client.hpp"
#include "base/text.hpp"
#include "base/unicode.hpp"
#include "core/esi/static_cache.hpp"

namespace brelvix::app {
namespace {

using domain::MissionSearchHit;
using Titles = std::vector<std::string>;
using Hits = std::vector<MissionSearchHit>;

// Compared with the start of a lower-cased title, so entries must be lower case; the colon keeps a
// title such as "File Recovery" in.
constexpr std::array<std::string_view, 7> NON_ARTICLE_PREFIXES = {"category:", "file:", "template:", "user:",
                                                                  "talk:",     "help:", "module:"};
constexpr size_t SUGGESTION_PAGE_FETCHES = 5;
constexpr size_t MIN_SUGGESTION_CHARACTERS = 3;

// The words joined with single blanks, each first through `word_form`.
template <class WordForm>
std::string joined_words(std::string_view text, WordForm word_form) {
  std::string joined;
  for (std::string_view word : base::split_words(text)) {
    if (!joined.empty()) joined += ' ';
    word_form(joined, word);
  }
  return joined;
}

std::string normalized_query(std::string_view query) {
  return joined_words(query, [](std::string& out, std::string_view word) { out += word; });
}

// Each word's first character in upper case, the rest as typed.
std::string title_cased(std::string_view normalized) {
  return joined_words(normalized, [](std::string& out, std::string_view word) {
    char32_t first = 0;
    // At least one byte is taken even if decoding reports 0. The whole first character goes to
    // utf8_upper, so a two-byte letter such as "é" isn't cut in half.
    size_t length = std::max<size_t>(base::decode_utf8_char(word, 0, first), 1);
    out += base::utf8_upper(word.substr(0, length));
    out += word.substr(length);
  });
}

void append_new(Titles& titles, const Titles& more) {
  for (const std::string& title : more) {
    if (std::ranges::find(titles, title) == titles.end()) titles.push_back(title);
  }
}

bool names_a_mission(const std::string& title) {
  return domain::split_mission_title(title) || domain::split_variant_title(title);
}

// The titles the wiki gives for the query, collected as the search's cache keeps them.
std::expected<Titles, std::string> ask_wiki_for_titles(const std::string& normalized) {
  auto titles = wiki_prefix_search(normalized);
  if (!titles) return std::unexpected(titles.error());
  // "the blockade" costs a second request as "The Blockade"; a query already cased that way
  // doesn't.
  if (std::string cased = title_cased(normalized); cased != normalized) {
    auto more = wiki_prefix_search(cased);
    if (!more) return std::unexpected(more.error());
    append_new(*titles, *more);
  }
  // none_of also holds for an empty list, so this runs when the prefix searches found nothing at
  // all.
  if (std::ranges::none_of(*titles, names_a_mission)) {
    auto answer = wiki_api_get(
        {{"action", "query"}, {"list", "search"}, {"srsearch", normalized}, {"srwhat", "title"}, {"srlimit", "50"}});
    if (!answer) return std::unexpected(answer.error());
    append_new(*titles, wiki_query_titles(*answer, "search"));
  }
  return titles;
}

std::expected<Titles, std::string> titles_for(const core::StaticCacheDb& cache, const std::string& normalized) {
  // Lower-casing lets "Blockade" and "blockade" share an entry, filled by whichever was asked
  // first.
  const std::string key = "missionwiki:search:v2:" + base::utf8_lower(normalized);
  auto cached = core::ttl_get(cache, key);
  if (!cached) return std::unexpected(cached.error());
  // A stored empty list counts as an answer too, so the wiki isn't asked again while it lasts.
  if (*cached) return json_text_elements(**cached);
  auto titles = ask_wiki_for_titles(normalized);
  // Errors leave before the write, so a failure isn't cached. A failed write is ignored: the
  // titles are still good and only a later search pays.
  if (!titles) return titles;
  (void)core::ttl_put(cache, key, nlohmann::json(*titles),
                      titles->empty() ? EMPTY_MISSION_SEARCH_SECONDS : MISSION_SEARCH_SECONDS);
  return titles;
}

bool is_listed_page(std::string_view title) {
  std::string lower = base::ascii_lower(title);
  if (lower.ends_with("(disambiguation)")) return false;
  return std::ranges::none_of(NON_ARTICLE_PREFIXES, [&](std::string_view prefix) { return lower.starts_with(prefix); });
}

void add_hit(Hits& hits, MissionSearchHit hit) {
  if (std::ranges::none_of(hits, [&](const MissionSearchHit& kept) { return kept.title == hit.title; })) {
    hits.push_back(std::move(hit));
  }
}

Titles best_ranked(const Titles& titles, const std::string& lower_query, size_t limit) {
  std::vector<std::pair<std::tuple<uint8_t, uint8_t, std::string>, const std::string*>> ranked;
  for (const std::string& title : titles) ranked.emplace_back(mission_search_rank_key(title, lower_query), &title);
  std::ranges::stable_sort(ranked, {}, [](const auto& entry) -> const auto& { return entry.first; });
  Titles best;
  for (size_t i = 0; i < std::min(limit, ranked.size()); ++i) best.push_back(*ranked[i].second);
  return best;
}

// Pages whose title has no level part say who they are in their details box.
std::optional<MissionSearchHit> recognise_page(const core::StaticCacheDb& cache, const std::string& title) {
  auto stored = wiki_fetch_page(cache, title);
  if (!stored) return std::nullopt;
  WikiPage page = read_wiki_page(*stored, title);
  // The title read from the page is tried before its text, since it may differ from the one asked
  // for.
  if (auto hit = domain::split_mission_title(page.title)) return hit;
  return domain::parse_missiondetails_template(page.title, page.wikitext);
}

// "Sansha's Nation" and "sansha nation" are one variant; "Sanshas Nation" is another.
std::string variant_key(std::string_view variant) {
  std::string lower = base::ascii_lower(variant);
  // "'s" must go before "'": otherwise "sansha's nation" would become "sanshas nation" and no
  // longer match "sansha nation".
  for (std::string_view gone : {"'s", "'"}) {
    for (size_t at = lower.find(gone); at != std::string::npos; at = lower.find(gone, at)) lower.erase(at, gone.size());
  }
  return normalized_query(lower);
}

Hits merged(const Hits& hits) {
  constexpr std::string_view LEVEL_PART = " (Level ";
  Hits kept;
  // keys[i] describes kept[i]; the two grow together, so an index found in one is used in the
  // other.
  std::vector<std::tuple<std::string, std::string, uint32_t>> keys;
  for (const MissionSearchHit& hit : hits) {
    auto key = std::tuple{base::utf8_lower(hit.name), variant_key(hit.variant), hit.level};
    auto same = std::ranges::find(keys, key);
    if (same == keys.end()) {
      keys.push_back(std::move(key));
      kept.push_back(hit);
      continue;
    }
    MissionSearchHit& first = kept[static_cast<size_t>(same - keys.begin())];
    // The title that spells out its level wins but takes the earlier hit's place. Its key is
    // equal, so `keys` needs no change.
    if (!first.title.contains(LEVEL_PART) && hit.title.contains(LEVEL_PART)) first = hit;
  }
  return kept;
}

void sort_hits(Hits& hits, const std::string& lower_query) {
  struct Ranked {
    bool inexact;
    std::string name;
    uint32_t level;
    const MissionSearchHit* hit;
  };
  std::vector<Ranked> ranked;
  for (const MissionSearchHit& hit : hits) {
    std::string name = base::utf8_lower(hit.name);
    // Braces evaluate left to right, so the name is compared before it is moved. An exact name
    // gives false, which sorts ahead of true.
    ranked.push_back(Ranked{name != lower_query, std::move(name), hit.level, &hit});
  }
  std::ranges::stable_sort(ranked, [](const Ranked& a, const Ranked& b) {
    return std::tie(a.inexact, a.name, a.level, a.hit->variant) < std::tie(b.inexact, b.name, b.level, b.hit->variant);
  });
  Hits sorted;
  for (const Ranked& r : ranked) sorted.push_back(*r.hit);
  // Replaced only after copying, because `ranked` points into the old `hits`.
  hits = std::move(sorted);
}

}  // namespace

std::tuple<uint8_t, uint8_t, std::string> mission_search_rank_key(std::string_view title,
                                                                  std::string_view lower_query) {
  std::string lower = base::utf8_lower(title);
  // For the query "blockade", "Blockade - Angels" starts its key with (0, 0) and "Siege of
  // Blockade" with (1, 1). `lower_query` must come lower-cased, or its capitals match nothing.
  uint8_t match = lower.starts_with(lower_query) ? 0 : lower.contains(lower_query) ? 1 : 2;
  uint8_t part = lower.contains(" - ") ? 0 : lower.contains(" of ") ? 1 : 2;
  return {match, part, std::move(lower)};
}

std::expected<std::vector<MissionSearchHit>, std::string> search_missions(std::string_view query, size_t limit) {
  const std::string normalized = normalized_query(query);
  if (normalized.empty()) return Hits{};
  const core::StaticCacheDb cache = core::open_static_cache();
  auto titles = titles_for(cache, normalized);
  if (!titles) return std::unexpected(titles.error());

  Hits hits;
  Titles plain;
  for (const std::string& title : *titles) {
    if (!is_listed_page(title)) continue;
    if (auto hit = domain::split_mission_title(title)) {
      add_hit(hits, std::move(*hit));
    } else if (std::ranges::find(plain, title) == plain.end()) {
      plain.push_back(title);
    }
  }

  const std::string lower_query = base::utf8_lower(normalized);
  auto starts_with_query = [&](const std::string& title) { return base::utf8_lower(title).starts_with(lower_query); };
  // Once one plain title starts with the query, those that don't are dropped, so the limited
  // fetches go to the closest names. If none does, all stay.
  if (std::ranges::any_of(plain, starts_with_query)) std::erase_if(plain, std::not_fn(starts_with_query));
  for (const std::string& title : best_ranked(plain, lower_query, limit)) {
    if (auto hit = recognise_page(cache, title)) add_hit(hits, std::move(*hit));
  }

  Hits result = merged(hits);
  sort_hits(result, lower_query);
  return result;
}

std::vector<std::string> suggest_missions(std::string_view query) {
  std::string_view trimmed = base::trim(query);
  // Counts characters, not bytes: "éa" is three bytes but two characters and suggests nothing.
  if (base::decode_utf8(trimmed).size() < MIN_SUGGESTION_CHARACTERS) return {};
  auto hits = search_missions(trimmed, SUGGESTION_PAGE_FETCHES);
  if (!hits) return {};
  std::vector<std::string> names;
  for (const MissionSearchHit& hit : *hits) names.push_back(hit.name);
  std::ranges::sort(names);
  // unique removes only neighbours, so the sort must come first; cutting last leaves up to 15
  // different names.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  if (names.size() > MAX_SUGGESTED_NAMES) names.resize(MAX_SUGGESTED_NAMES);
  return names;
}

}  // namespace brelvix::app
