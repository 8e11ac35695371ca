/*
 * Builds the HTML for one looked-up mission by joining its blocks in a fixed order: title and
 * credit, faction advice, details, Blitz, NPC groups and the mark form. The helpers work from the
 * guide and the mark they are given; storage is read just in the overload that takes no marks.
 * Text from the guide, the advice and the mark is escaped at the point where it enters the markup,
 * so the helpers return finished HTML that must not be escaped again.
 */
#include "app/missions/mission_guide_blocks.hpp"

#include <fmt/format.h>

#include "app/missions/mission_marks.hpp"
#include "app/wiki/wiki_client.hpp"
#include "base/format.hpp"
#include "base/text.hpp"
#include "domain/missions/mission_advice.hpp"

namespace brelvix::app {
namespace {

using base::escape_html;
using domain::MissionGuide;

// Caps the note put back into the form. The buttons post what the field holds, so a longer stored
// note is sent back in its cut form.
constexpr size_t NOTE_MAX_CHARS = 300;

// The identity's variant when it names a known faction, else the first of the page's factions
// that does.
std::optional<domain::MissionFaction> guide_faction(const MissionGuide& guide) {
  // A variant that names no known faction isn't an error: the search goes on to the page's own
  // list.
  if (guide.identity && !guide.identity->variant.empty()) {
    if (auto faction = domain::find_mission_faction(guide.identity->variant)) return faction;
  }
  for (const std::string& name : guide.factions) {
    if (auto faction = domain::find_mission_faction(name)) return faction;
  }
  return std::nullopt;
}

// Gives an empty string when no faction is recognised, so the block vanishes from the page instead
// of showing blank advice.
std::string faction_advice(const MissionGuide& guide) {
  auto faction = guide_faction(guide);
  if (!faction) return "";
  domain::AmmoAdvice advice = domain::advise_ammo(*faction);
  std::string tank;
  for (const std::string& hardener : advice.tank) {
    // The separator goes before each entry but the first, so "EM" and "Thermal" become "EM,
    // Thermal".
    if (!tank.empty()) tank += ", ";
    tank += hardener;
  }
  return fmt::format("<p><b>{}</b> \u2014 tank {}. Missiles: {}. Drones: {}.</p>", escape_html(advice.faction),
                     escape_html(tank), escape_html(advice.missiles), escape_html(advice.drones));
}

std::string details_table(const MissionGuide& guide) {
  std::string rows;
  // The label table sets the row order and which details appear: a key in the guide without a
  // label is not shown, and a label without a value gives no row.
  for (const domain::MissionDetailLabel& label : domain::MISSION_DETAIL_LABELS) {
    auto found = guide.details.find(std::string(label.key));
    if (found == guide.details.end()) continue;
    rows += fmt::format("<tr><td>{}</td><td>{}</td></tr>", escape_html(label.label), escape_html(found->second));
  }
  return "<table><tbody>" + rows + "</tbody></table>";
}

// A list item draws its own bullet, so the wiki's bullet is left off.
std::string blitz_list(const MissionGuide& guide) {
  constexpr std::string_view BULLET = "\u2022 ";
  std::string items;
  for (std::string_view line : guide.blitz) {
    // This shortens the view, not the guide's text, and takes off one leading bullet at most: "•
    // Kill the scout" becomes "Kill the scout".
    if (line.starts_with(BULLET)) line.remove_prefix(BULLET.size());
    items += "<li>" + escape_html(line) + "</li>";
  }
  return "<h3>Blitz</h3><ul>" + items + "</ul>";
}

// Each group opens its own ordered list, so the numbering starts again at 1 and follows the order
// in which `ewar_advice` returns the rows.
std::string npc_groups(const MissionGuide& guide) {
  std::string html;
  for (const domain::MissionPocket& pocket : guide.collect_npc_groups()) {
    html += "<h3>" + escape_html(pocket.name) + "</h3>";
    for (const domain::NpcGroup& group : pocket.groups) {
      html += "<h4>" + escape_html(group.title) + "</h4><ol>";
      for (const auto& [row, advice] : group.ewar_advice()) {
        html += fmt::format("<li>{} {} \u2014 {}</li>", escape_html(row.cell3), escape_html(row.name),
                            escape_html(advice));
      }
      html += "</ol>";
    }
  }
  return html;
}

// The three buttons share the name `mark`, and a browser sends just the pressed one's value, so
// one form serves all three actions. The note is cut before it is escaped; the other way round,
// the cut could fall inside an entity such as `&amp;` and leave broken text in the field.
std::string mark_form(const MissionGuide& guide, const MissionMark& mark) {
  return fmt::format(
      R"(<form method="post" action="/missions/mark"><input type="hidden" name="title" value="{}">)"
      R"(<input type="hidden" name="tab" value="lookup"><label>Note <input name="note" value="{}"></label> )"
      R"(<button class="btn sm" name="mark" value="fav">Favourite</button> )"
      R"(<button class="btn sm" name="mark" value="skip">Skip</button> )"
      R"(<button class="btn sm" name="mark" value="clear">Clear</button></form>)",
      escape_html(guide.title), escape_html(base::utf8_prefix(mark.note, NOTE_MAX_CHARS)));
}

// The credit line's tail naming the mark; nothing without one.
std::string_view marked_words(const MissionMark& mark) {
  if (mark.mark == "fav") return " \u00B7 marked as a favourite";
  if (mark.mark == "skip") return " \u00B7 marked to skip";
  return {};
}

}  // namespace

// The mark is looked up under the guide's title, the same title the form posts. With no mark
// stored, the credit line has no tail and the note field is empty.
std::string render_mission_guide_blocks(const MissionGuide& guide, const nlohmann::json& marks) {
  MissionMark mark = mission_mark_of(marks, guide.title);
  std::string html = "<h3>" + escape_html(guide.title) + "</h3>";
  html += fmt::format(
      R"(<p class="muted small"><a href="{}" target="_blank" rel="noopener">EVE University wiki</a> )"
      "\u00B7 CC BY-SA{}</p>",
      escape_html(wiki_title_slug(guide.title)), marked_words(mark));
  html += faction_advice(guide);
  html += details_table(guide);
  html += blitz_list(guide);
  html += npc_groups(guide);
  html += mark_form(guide, mark);
  return html;
}

std::string render_guide_attribution() {
  return fmt::format(
      R"(<p class="muted small">Guide text is from the <a href="{}">EVE University wiki</a> (CC BY-SA). The page )"
      "link on a report is the source.</p>",
      escape_html(wiki_main_page_url()));
}

// Each call reads the stored marks anew; a caller that already holds them can use the two-argument
// form.
std::string render_mission_guide_blocks(const MissionGuide& guide) {
  return render_mission_guide_blocks(guide, stored_mission_marks());
}

}  // namespace brelvix::app
