/*
 * Writes wormhole links as lines of text that players can pass on, and reads such text back into
 * links. Reading takes each line by itself: it is split into fields, systems are looked up in the
 * star map, times are checked, and the result is either a link or an error with its line number. A
 * separate step then picks which parsed links are worth storing beside those already held. Writer
 * and reader share the separators and the kind words, so a change to the format has to be made on
 * both sides.
 */
#include "domain/chain/chain_text.hpp"

#include <algorithm>
#include <cmath>
#include <expected>

#include <fmt/format.h>

#include "base/text.hpp"
#include "domain/chain/probe_scanner.hpp"

namespace brelvix::domain {
namespace {

constexpr std::string_view FIELD_SEPARATOR = " | ";
constexpr std::string_view PAIR_SEPARATOR = " > ";
constexpr std::string_view EMPTY_MARK = "-";
constexpr std::string_view KIND_UNCONFIRMED = "unconfirmed";
constexpr std::string_view KIND_WORMHOLE = "wormhole";
// How far ahead of this clock another player's clock may run.
constexpr double CLOCK_AHEAD = 86400;

std::string_view dash_if_empty(std::string_view text) { return text.empty() ? EMPTY_MARK : text; }

// Critical is tested first, so a link with both flags is written as critical and comes back with
// only that flag.
std::string mass_word(const WhLink& link) {
  if (link.critical) return "critical";
  if (link.reduced) return "reduced";
  return "fresh";
}

// A line per link: the separators never occur inside the note.
std::string note_for_line(std::string_view note) {
  std::string line(note);
  std::ranges::replace(line, '\n', ' ');
  std::ranges::replace(line, '|', ' ');
  return line;
}

std::vector<std::string_view> split_fields(std::string_view line) {
  std::vector<std::string_view> fields;
  // Cuts at most four times, giving five fields at most; whatever follows the fourth separator
  // stays together as the note. With an empty note the trimmed line ends in " |", which is no
  // separator, so the bar stays in the fourth field as a token of its own and the key lookup
  // passes over it.
  while (fields.size() < 4) {
    size_t at = line.find(FIELD_SEPARATOR);
    if (at == std::string_view::npos) break;
    fields.push_back(base::trim(line.substr(0, at)));
    line.remove_prefix(at + FIELD_SEPARATOR.size());
  }
  fields.push_back(base::trim(line));
  return fields;
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::optional<double> finite_number(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  std::optional<double> value = base::parse_f64(*text);
  // Infinity and NaN are refused here because they would upset the time comparisons and the limit
  // on the life.
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

// The longest life a hole of the map can have; a day when no type says.
double longest_lifetime(const StarMap& map) {
  double longest = 0;
  for (const auto& [code, type] : map.wh_types) {
    // Lifetimes are in minutes and links count in seconds, so a type with 960 gives 57600.
    if (type.lifetime_min && std::isfinite(*type.lifetime_min)) longest = std::max(longest, *type.lifetime_min * 60);
  }
  return longest > 0 ? longest : DEFAULT_LINK_LIFE;
}

std::string known_code(std::string_view text, const StarMap& map) {
  auto code = normalise_wh_code(text);
  // A code the map has no type for becomes empty, the same as a hole whose code is not known yet.
  return code && map.wh_type(*code) ? *code : std::string();
}

std::string scanner_id(std::string_view text) { return is_signature_id(text) ? std::string(text) : std::string(); }

// The link of one line, or the line's error.
std::expected<WhLink, std::string> read_link_line(std::string_view line, size_t number, const StarMap& map,
                                                  double now) {
  std::vector<std::string_view> fields = split_fields(line);
  if (fields.size() < 4) return std::unexpected(fmt::format("Line {}: not a chain line.", number));
  auto systems = split_chain_pair(fields[0]);
  if (!systems) return std::unexpected(fmt::format("Line {}: systems missing.", number));
  auto first_system = resolve_chain_system_ref(map, systems->first);
  auto second_system = resolve_chain_system_ref(map, systems->second);
  // Both systems are looked up before either is judged, so the error can name the pair as it was
  // written.
  if (!first_system || !second_system) {
    return std::unexpected(fmt::format("Line {}: unknown system {} or {}.", number, systems->first, systems->second));
  }
  // Signatures are optional: a field without the pair separator gives two empty ids and not an
  // error.
  auto sigs = split_chain_pair(fields[1]).value_or(std::pair<std::string, std::string>{});
  auto first = finite_number(find_chain_field(fields[3], "first"));
  auto last = finite_number(find_chain_field(fields[3], "last"));
  if (!first || !last) return std::unexpected(fmt::format("Line {}: times missing.", number));
  // Rejects a link last seen before it was first seen, or one from more than a day ahead of `now`,
  // since a far future time would beat later sightings when imports are compared by last_seen.
  if (*first > *last || *last > now + CLOCK_AHEAD) {
    return std::unexpected(fmt::format("Line {}: times don't add up.", number));
  }

  WhLink link;
  // A line may name its systems in either order, while the key has a fixed one, so the signatures
  // must change sides with them. For "200 > 100 | ABC-123 > DEF-456" the smaller system, 100,
  // takes DEF-456.
  bool swapped = *second_system < *first_system;
  LinkKey key = link_key(*first_system, *second_system);
  link.a = key.a;
  link.b = key.b;
  link.sig_a = scanner_id(swapped ? sigs.second : sigs.first);
  link.sig_b = scanner_id(swapped ? sigs.first : sigs.second);
  link.code = known_code(fields[2], map);
  link.first_seen = *first;
  link.last_seen = *last;
  // A missing or unreadable life counts as 0, and a larger one is cut to the longest the map
  // allows, so pasted text can't keep a link alive for longer than a real hole.
  link.life = std::min(finite_number(find_chain_field(fields[3], "life")).value_or(0), longest_lifetime(map));
  // The dash written for a link without an end-of-life time is not a number, so it reads back as
  // none.
  link.eol_at = finite_number(find_chain_field(fields[3], "eol"));
  std::string mass = find_chain_field(fields[3], "mass").value_or("");
  link.critical = mass == "critical";
  link.reduced = mass == "reduced";
  // Only the exact word "unconfirmed" is honoured; a missing or unfamiliar kind becomes a
  // wormhole, so pasted text can't bring in other kinds.
  link.kind = find_chain_field(fields[3], "kind") == KIND_UNCONFIRMED ? KIND_UNCONFIRMED : KIND_WORMHOLE;
  if (fields.size() > 4) link.note = std::string(fields[4]);
  return link;
}

}  // namespace

std::string export_chain_text(std::span<const WhLink> links, const std::function<std::string(int64_t)>& name_of) {
  std::string text(CHAIN_TEXT_HEADER);
  for (const WhLink& link : links) {
    std::string eol = link.eol_at ? fmt::format("{:.0f}", *link.eol_at) : std::string(EMPTY_MARK);
    // Times are rounded to whole seconds, so a link read back may differ from the original by a
    // fraction. Each line starts with its line break, which leaves none at the end of the text.
    text += fmt::format("\n{} > {} | {} > {} | {} | first={:.0f} last={:.0f} life={:.0f} eol={} mass={} kind={} | {}",
                        name_of(link.a), name_of(link.b), dash_if_empty(link.sig_a), dash_if_empty(link.sig_b),
                        dash_if_empty(link.code), link.first_seen, link.last_seen, link.life, eol, mass_word(link),
                        link.kind, note_for_line(link.note));
  }
  return text;
}

std::string starmap_name_or_id(const StarMap* map, int64_t system_id) {
  const StarSystem* system = map ? map->system(system_id) : nullptr;
  // The id stands in for a name the map lacks.
  return system ? system->name : std::to_string(system_id);
}

std::optional<int64_t> resolve_chain_system_ref(const StarMap& map, std::string_view text) {
  // A number counts as an id only if the map holds that system; otherwise the text is still tried
  // as a name.
  if (auto id = base::parse_i64(text); id && map.system(*id)) return id;
  std::optional<int64_t> found;
  for (const auto& [id, system] : map.systems) {
    // The whole map is searched and the smallest matching id kept, so the answer doesn't depend on
    // the map's order.
    if ((!found || id < *found) && base::equals_ignore_ascii_case(system.name, text)) found = id;
  }
  return found;
}

std::optional<std::pair<std::string, std::string>> split_chain_pair(std::string_view text) {
  size_t at = text.find(PAIR_SEPARATOR);
  if (at == std::string_view::npos) return std::nullopt;
  return std::pair{std::string(base::trim(text.substr(0, at))),
                   std::string(base::trim(text.substr(at + PAIR_SEPARATOR.size())))};
}

std::optional<std::string> find_chain_field(std::string_view field, std::string_view key) {
  for (size_t at = 0; at < field.size();) {
    if (is_blank(field[at])) {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < field.size() && !is_blank(field[end])) ++end;
    std::string_view token = field.substr(at, end - at);
    // The size test comes first because it keeps the index of the '=' inside the token. The '='
    // must follow the key directly, so "last" doesn't match "lastly=5"; "life=" is found with an
    // empty value.
    if (token.size() > key.size() && token.starts_with(key) && token[key.size()] == '=') {
      return std::string(token.substr(key.size() + 1));
    }
    at = end;
  }
  return std::nullopt;
}

ChainTextParse parse_chain_text(std::string_view text, const StarMap& map, double now) {
  ChainTextParse parse;
  size_t number = 0;
  // Runs up to and including the text's size, so the last line is read without a line break after
  // it; `start` then moves past the size and ends the loop.
  for (size_t start = 0; start <= text.size();) {
    size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = base::trim(text.substr(start, end - start));
    start = end + 1;
    // Counted before blank and header lines are skipped, so the number in an error matches the
    // line the player sees.
    ++number;
    if (line.empty() || line.starts_with(CHAIN_TEXT_HEADER)) continue;
    auto link = read_link_line(line, number, map, now);
    if (link) {
      parse.links.push_back(std::move(*link));
    } else {
      // A bad line adds its error and the loop goes on, so the good lines around it are still
      // returned.
      parse.errors.push_back(std::move(link.error()));
    }
  }
  return parse;
}

std::vector<WhLink> links_to_import(std::span<const WhLink> parsed, const LinkMap& stored, double now) {
  std::vector<WhLink> keep;
  for (const WhLink& link : parsed) {
    if (!link.live_at(now)) continue;
    // Repeats the parser's checks on the times, so the rule also holds for links that reach this
    // function by another way.
    if (!std::isfinite(link.first_seen) || !std::isfinite(link.last_seen) || link.first_seen > link.last_seen ||
        link.last_seen > now + CLOCK_AHEAD) {
      continue;
    }
    auto found = stored.find(link.key());
    // Only a strictly later sighting replaces a stored link: with 1000 stored, 1000 is skipped and
    // 1001 kept. Parsed links are compared with the stored ones and not with each other, so two
    // lines for one pair can both be kept, in their given order.
    if (found != stored.end() && !(link.last_seen > found->second.last_seen)) continue;
    keep.push_back(link);
  }
  return keep;
}

}  // namespace brelvix::domain
