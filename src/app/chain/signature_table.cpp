/*
 * Builds the signature table of one system as an HTML string, from the data it is handed. For each
 * signature it looks for the live link tied to it, works out where the hole leads from that link
 * or else from the wormhole code, and picks a bookmark name to copy. Stored text is escaped before
 * it is joined to markup, so fragments that already hold HTML, such as the buttons and the gas
 * chip, are added after the escaping.
 */
#include "app/chain/signature_table.hpp"

#include <fmt/format.h>

#include "base/format.hpp"
#include "domain/chain/bookmark_names.hpp"
#include "domain/chain/chain_text.hpp"

namespace brelvix::app {
namespace {

using base::escape_html;

// The first live link whose hole in this system is the signature.
const domain::WhLink* linked_by(const SystemPanelInput& input, std::string_view sig_id) {
  for (const domain::WhLink& link : input.links) {
    if ((link.a == input.system_id && link.sig_a == sig_id) || (link.b == input.system_id && link.sig_b == sig_id)) {
      return &link;
    }
  }
  return nullptr;
}

std::string code_form(const SystemPanelInput& input, const domain::Signature& signature) {
  return fmt::format(
      "<form method=\"post\" action=\"/map/sigs\" class=\"inline\"><input type=\"hidden\" name=\"system\" value=\"{}\">"
      "<input type=\"hidden\" name=\"action\" value=\"code\"><input type=\"hidden\" name=\"sig_id\" value=\"{}\">"
      "<input name=\"code\" value=\"{}\" size=\"6\" maxlength=\"16\" placeholder=\"B274\" title=\"Wormhole code from "
      "Show Info\"><button class=\"mini\">Save</button></form>",
      input.system_id, escape_html(signature.sig_id), escape_html(signature.code));
}

// "Hole to" buttons for every live link of this system whose hole here has no signature yet.
std::string hole_to_buttons(const SystemPanelInput& input, const domain::Signature& signature) {
  std::string html;
  for (const domain::WhLink& link : input.links) {
    // The system can be either end of a link, so its side is settled first, and both the signature
    // to check and the far end follow from it. With a = 10, b = 20 and this system 20, here_a is
    // false, sig_b is checked and the button names system 10.
    bool here_a = link.a == input.system_id;
    if (!here_a && link.b != input.system_id) continue;
    if (!(here_a ? link.sig_a : link.sig_b).empty()) continue;
    std::string far_end = escape_html(domain::starmap_name_or_id(input.map, here_a ? link.b : link.a));
    html += fmt::format(
        "<form method=\"post\" action=\"/map/link\" class=\"inline\"><input type=\"hidden\" name=\"a\" value=\"{}\">"
        "<input type=\"hidden\" name=\"b\" value=\"{}\"><input type=\"hidden\" name=\"action\" value=\"sig\">"
        "<input type=\"hidden\" name=\"system\" value=\"{}\"><input type=\"hidden\" name=\"sig_id\" value=\"{}\">"
        "<button class=\"mini ghost\" title=\"This signature is the hole to {}\">Hole to {}</button></form>",
        link.a, link.b, input.system_id, escape_html(signature.sig_id), far_end, far_end);
  }
  return html;
}

std::string signature_row(const SystemPanelInput& input, const PanelExit& exit, const domain::GasChips& gas_chips,
                          const domain::Signature& signature) {
  const domain::WhLink* link = linked_by(input, signature.sig_id);
  // Null when no link is tied, the star map isn't loaded or the map doesn't have the far system;
  // the label then falls back on the code.
  const domain::StarSystem* linked_system =
      link && input.map ? input.map->system(link->a == input.system_id ? link->b : link->a) : nullptr;
  const domain::WhType* code_type = input.map ? input.map->wh_type(signature.code) : nullptr;
  std::string label;
  std::string leads_to;
  // The linked system goes before the code, as it names the place itself while a code gives only a
  // class.
  if (linked_system) {
    label = domain::system_class_label(*linked_system);
    leads_to = fmt::format("{} ({})", linked_system->name, label);
  } else if (code_type) {
    label = domain::wh_class_label(*code_type);
    leads_to = label;
  }
  std::string leads_cell = escape_html(leads_to);
  // The test is on the link, not on the text: a tied signature whose far system can't be looked up
  // gets no buttons, even if its cell stays empty.
  if (!link && signature.grp == domain::WORMHOLE_GROUP) leads_cell += hole_to_buttons(input, signature);

  std::string name = escape_html(signature.name);
  // A missing row shows this note in place of a gas chip.
  if (signature.missing) {
    name += " · not in last paste";
  } else if (auto chip = gas_chips.find(signature.name); chip != gas_chips.end() && domain::is_gas_site(signature)) {
    name += domain::render_gas_chip(chip->second);
  }
  // A row with an empty group isn't scanned yet and may still turn out a wormhole. A stored code
  // keeps its form whatever the group is, so it can still be changed.
  bool wants_code = signature.grp == domain::WORMHOLE_GROUP || signature.grp.empty() || !signature.code.empty();
  // The first hole of the way out takes the route's own bookmark; other rows are described from
  // their own data and their link's state. Without the empty check, a missing exit signature would
  // match a row with an empty id.
  std::string bookmark =
      !exit.signature.empty() && signature.sig_id == exit.signature
          ? exit.bookmark
          : domain::describe_signature({signature.sig_id, signature.grp, signature.code}, label, 0,
                                       link && link->eol_at.has_value(), link && link->critical);
  // Escaped once and used twice, as the visible name and inside the data-copy attribute.
  std::string copy = escape_html(bookmark);
  return fmt::format(
      "<tr{}><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td><code>{}</code> <button type=\"button\" "
      "class=\"mini ghost\" data-copy=\"{}\" title=\"Copy, then paste it as the bookmark's name in game\">Copy</button>"
      "</td></tr>",
      signature.missing ? " class=\"muted\"" : "", escape_html(signature.sig_id), escape_html(signature.grp), name,
      wants_code ? code_form(input, signature) : std::string(), leads_cell, copy, copy);
}

}  // namespace

std::string render_signature_table(const SystemPanelInput& input, const PanelExit& exit,
                                   const domain::GasChips& gas_chips) {
  std::string rows;
  for (const domain::Signature& signature : input.signatures) rows += signature_row(input, exit, gas_chips, signature);
  if (rows.empty()) rows = "<tr><td colspan=\"6\" class=\"muted\">None stored. Paste the probe scanner.</td></tr>";
  return "<table><thead><tr><th>ID</th><th>Group</th><th>Name</th><th>Code</th><th>Leads to</th><th>Bookmark</th>"
         "</tr></thead><tbody>" +
         rows + "</tbody></table>";
}

}  // namespace brelvix::app
