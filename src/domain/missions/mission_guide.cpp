#include "domain/missions/mission_guide.hpp"

#include <algorithm>

#include "base/text.hpp"
#include "domain/missions/wiki_scan.hpp"
#include "domain/missions/wiki_templates.hpp"
#include "domain/missions/wikitext.hpp"

namespace brelvix::domain {
namespace {

using base::trim;
using namespace std::string_view_literals;

constexpr auto npos = std::string_view::npos;

// Table heads and rows are replaced by markers built from these two control characters, so
// that the line-by-line reading can tell them from the page's own text.
constexpr char MARK = '\0';
constexpr char FIELD_SEPARATOR = '\x01';
constexpr size_t ROW_FIELDS = 7;

// The markers' characters as spaces. A page that carried them itself could forge table heads
// and have one table copied for every forged line, so they go from the page first; and the
// second half of a row cut by a line break reads as text, with its cells apart.
std::string marks_as_spaces(std::string_view text) {
  std::string out(text);
  std::ranges::replace_if(out, [](char c) { return c == MARK || c == FIELD_SEPARATOR; }, ' ');
  return out;
}

std::vector<std::string> numbered_values(const NamedParams& named, std::string_view prefix) {
  std::vector<std::string> values;
  NamedParamWalk walk(named);
  while (auto value = next_numbered_param_value(walk, prefix)) values.push_back(std::move(*value));
  return values;
}

std::string join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out.append(separator);
    out.append(parts[i]);
  }
  return out;
}

void cut_out(std::string& text, const WikiTemplate& call) { text.erase(call.start, call.end - call.start); }

// The Missiondetails box gives the factions and the detail rows, and leaves the text.
void take_details_box(std::string& text, MissionGuide& guide) {
  auto calls = find_wiki_templates(text, "Missiondetails");
  if (calls.empty()) return;
  TemplateParams params = split_template_params(calls.front().params);
  for (const auto& [key, value] : params.named) {
    if (!key.starts_with("Faction")) continue;
    std::string faction = clean_wikitext(value);
    if (!faction.empty()) guide.factions.push_back(std::move(faction));
  }
  for (const MissionDetailLabel& row : MISSION_DETAIL_LABELS) {
    auto values = numbered_values(params.named, row.key);
    if (!values.empty()) guide.details.emplace(row.key, join(values, "; "));
  }
  cut_out(text, calls.front());
}

void cut_first_call(std::string& text, std::string_view name) {
  auto calls = find_wiki_templates(text, name);
  if (!calls.empty()) cut_out(text, calls.front());
}

std::string group_marker(size_t index) {
  std::string marker = "\n";
  marker.push_back(MARK);
  marker.append("G").append(std::to_string(index));
  marker.push_back(MARK);
  marker.push_back('\n');
  return marker;
}

// Each NPC table head becomes a group and a marker line of its own; the head's end is the
// first "}}", whatever braces come before it.
std::string mark_table_heads(std::string_view text, std::vector<NpcGroup>& groups) {
  ForwardSearch next_end(text, "}}");
  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (text.substr(i).starts_with("{{")) {
      auto name_end = match_template_name(text, skip_ascii_blanks(text, i + 2), "NPCTableHead");
      size_t pipe = name_end ? skip_ascii_blanks(text, *name_end) : npos;
      size_t end = pipe < text.size() && text[pipe] == '|' ? next_end.next_from(pipe + 1) : npos;
      if (end != npos) {
        groups.push_back(NpcGroup{clean_wikitext(text.substr(pipe + 1, end - pipe - 1)), {}});
        out.append(group_marker(groups.size() - 1));
        i = end + 2;
        continue;
      }
    }
    i = push_char_at(out, text, i);
  }
  return out;
}

// The wiki marks a warp disruptor "yes" or "point" and a warp scrambler "scram".
bool is_point_flag(std::string_view value) {
  std::string flag = base::ascii_lower(trim(value));
  return flag == "1" || flag == "y" || flag == "yes" || flag == "true" || flag == "point" || flag == "scram";
}

std::string named_cleaned(const NamedParams& named, const std::string& key) {
  auto it = named.find(key);
  return it == named.end() ? std::string() : clean_wikitext(it->second);
}

// A row carries up to three kinds of electronic warfare, one a parameter.
std::string row_ewar(const NamedParams& named) {
  std::vector<std::string> kinds;
  for (const char* key : {"ewar", "ewar2", "ewar3"}) {
    std::string kind = named_cleaned(named, key);
    if (!kind.empty()) kinds.push_back(std::move(kind));
  }
  return join(kinds, ", ");
}

// Note and cargo are read from the raw parameters, so both count even when written twice.
std::string row_note(const std::vector<std::string>& raw) {
  std::vector<std::string> parts;
  for (std::string_view param : raw) {
    size_t eq = param.find('=');
    if (eq == npos) continue;
    std::string_view key = trim(param.substr(0, eq));
    if (key == "note" || key == "cargo") parts.emplace_back(trim(param.substr(eq + 1)));
  }
  return clean_wikitext(join(parts, " "));
}

std::string row_marker(const WikiTemplate& call) {
  TemplateParams params = split_template_params(call.params);
  params.positional.resize(std::max<size_t>(params.positional.size(), 3));
  auto point = params.named.find("point");
  std::array<std::string, ROW_FIELDS> fields = {
      clean_wikitext(params.positional[0]),
      clean_wikitext(params.positional[1]),
      clean_wikitext(params.positional[2]),
      row_ewar(params.named),
      point != params.named.end() && is_point_flag(point->second) ? "1" : "",
      named_cleaned(params.named, "trigger"),
      row_note(call.params),
  };
  std::string marker(1, MARK);
  marker.push_back('R');
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) marker.push_back(FIELD_SEPARATOR);
    marker.append(fields[i]);
  }
  marker.push_back(MARK);
  return marker;
}

// Replacing the calls in place from the last to the first gives this same text.
std::string mark_npc_rows(std::string_view text) {
  std::string out;
  size_t copied = 0;
  for (const WikiTemplate& call : find_wiki_templates(text, "NPCTableRow")) {
    out.append(text.substr(copied, call.start - copied));
    out.append(row_marker(call));
    copied = call.end;
  }
  out.append(text.substr(copied));
  return out;
}

NpcRow row_from_marker(std::string_view serialised) {
  std::array<std::string_view, ROW_FIELDS> fields;
  for (size_t i = 0; i < ROW_FIELDS; ++i) {
    size_t sep = i + 1 < ROW_FIELDS ? serialised.find(FIELD_SEPARATOR) : npos;
    fields[i] = serialised.substr(0, sep);
    if (sep == npos) break;
    serialised.remove_prefix(sep + 1);
  }
  return NpcRow{std::string(fields[0]), std::string(fields[1]), std::string(fields[2]), std::string(fields[3]),
                std::string(fields[5]), std::string(fields[6]), !fields[4].empty()};
}

std::optional<size_t> group_marker_index(std::string_view line, size_t group_count) {
  if (line.size() < 4 || line[0] != MARK || line[1] != 'G' || line.back() != MARK) return std::nullopt;
  std::string_view digits = line.substr(2, line.size() - 3);
  if (digits.find_first_not_of("0123456789") != npos || group_count == 0) return std::nullopt;
  auto index = base::parse_unsigned(digits, group_count - 1);
  if (!index) return std::nullopt;
  return static_cast<size_t>(*index);
}

struct PageLine {
  std::string_view text;
  std::optional<size_t> group;  // set on a table head's marker line
};

// Files the row markers into the group of the table they stand in and gives the lines that
// the pockets are read from. A row outside any table is lost.
std::vector<PageLine> file_rows_into_groups(std::string_view text, std::vector<NpcGroup>& groups) {
  std::vector<PageLine> lines;
  size_t current = npos;  // no table open
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find('\n', start);
    if (end == npos) end = text.size();
    std::string_view raw = text.substr(start, end - start);
    start = end + 1;
    std::string_view line = trim(raw);
    if (auto index = group_marker_index(line, groups.size())) {
      current = *index;
      lines.push_back({line, index});
      continue;
    }
    bool holds_row = false;
    for (size_t at = line.find("\0R"sv); at != npos; at = line.find("\0R"sv, at + 1)) {
      holds_row = true;
      size_t close = line.find(MARK, at + 2);
      // A row cut by a line break inside a cell is lost; its second half reads as text.
      if (close == npos) break;
      if (current != npos) groups[current].rows.push_back(row_from_marker(line.substr(at + 2, close - at - 2)));
      at = close;
    }
    if (holds_row) continue;
    if (line.starts_with("|}")) {
      current = npos;
      continue;
    }
    lines.push_back({line, std::nullopt});
  }
  return lines;
}

// "== Pocket 1 ==" with two to six "=" on each side; extra ones on the right stay in the name.
std::optional<std::pair<size_t, std::string_view>> heading(std::string_view line) {
  if (line.size() < 5) return std::nullopt;
  size_t depth = std::min(line.find_first_not_of('='), line.size());
  if (depth < 2 || depth > 6 || line.size() < 2 * depth) return std::nullopt;
  if (line.substr(line.size() - depth).find_first_not_of('=') != npos) return std::nullopt;
  return std::pair{depth, line.substr(depth, line.size() - 2 * depth)};
}

bool is_layout_line(std::string_view line) {
  return line.empty() || line.starts_with("{|") || line.starts_with("|}") || line.starts_with("[[Category") ||
         line.starts_with("__");
}

std::vector<MissionPocket> read_pockets(const std::vector<PageLine>& lines, const std::vector<NpcGroup>& groups) {
  std::vector<MissionPocket> pockets(1);
  for (const PageLine& page_line : lines) {
    std::string_view line = trim(page_line.text);
    if (auto head = heading(line)) {
      pockets.push_back(MissionPocket{clean_wikitext(head->second), {}, {}, head->first});
    } else if (page_line.group) {
      pockets.back().groups.push_back(groups[*page_line.group]);
    } else if (!is_layout_line(line)) {
      size_t text_start = std::min(line.find_first_not_of("*:# "), line.size());
      std::string note = clean_wikitext(marks_as_spaces(line.substr(text_start)));
      if (note.empty()) continue;
      bool bullet = line.starts_with('#') || line.starts_with('*');
      pockets.back().notes.push_back(bullet ? "\xE2\x80\xA2 " + note : std::move(note));
    }
  }
  return pockets;
}

// The text before the first heading keeps only its tables, as the pocket "Mission"; a blitz
// section becomes the blitz notes; a section with nothing to show goes.
void settle_pockets(std::vector<MissionPocket> pockets, MissionGuide& guide) {
  MissionPocket intro = std::move(pockets.front());
  pockets.erase(pockets.begin());
  if (!intro.groups.empty()) {
    pockets.insert(pockets.begin(), MissionPocket{"Mission", {}, std::move(intro.groups), 3});
  }
  for (MissionPocket& pocket : pockets) {
    if (base::ascii_lower(pocket.name).starts_with("blitz")) {
      guide.blitz = std::move(pocket.notes);
    } else if (!pocket.notes.empty() || !pocket.groups.empty()) {
      guide.pockets.push_back(std::move(pocket));
    }
  }
}

}  // namespace

MissionGuide parse_mission_guide(std::string_view title, std::string_view wikitext) {
  MissionGuide guide;
  guide.title = title;
  guide.identity = split_mission_title(title);
  if (!guide.identity) guide.identity = parse_missiondetails_template(title, wikitext);

  std::string text = marks_as_spaces(wikitext);
  take_details_box(text, guide);
  cut_first_call(text, "MissionBriefing");
  std::vector<NpcGroup> groups;
  text = mark_npc_rows(mark_table_heads(text, groups));
  settle_pockets(read_pockets(file_rows_into_groups(text, groups), groups), guide);
  return guide;
}

std::vector<std::reference_wrapper<const MissionPocket>> MissionGuide::collect_npc_groups() const {
  std::vector<std::reference_wrapper<const MissionPocket>> with_groups;
  for (const MissionPocket& pocket : pockets) {
    if (!pocket.groups.empty()) with_groups.push_back(std::cref(pocket));
  }
  return with_groups;
}

}  // namespace brelvix::domain
