/*
 * Draws one panel with a block for each stored pilot, in the order the store lists them, filled
 * from that pilot's snapshot. A failure stays with its pilot: a missing snapshot becomes one line,
 * an unread "/clones" one paragraph, and the loop carries on with the next.
 */
#include "app/pilot/jump_clones_page.hpp"

#include <fmt/format.h>

#include "app/pilot/pilot_html.hpp"
#include "app/pilot/pilot_snapshot.hpp"
#include "base/format.hpp"
#include "core/pilots/character_store.hpp"

namespace brelvix::app {
namespace {

using base::escape_html;

std::string clone_table(const PilotSnapshot& snapshot) {
  if (snapshot.jump_clones.empty()) return R"(<p class="muted small">No jump clones.</p>)";
  std::string out = "<table><thead><tr><th>Clone</th><th>Implants</th></tr></thead><tbody>";
  for (const JumpCloneRow& clone : snapshot.jump_clones) {
    out += fmt::format("<tr><td>{}</td><td>{}</td></tr>", escape_html(clone.location), escape_html(clone.implants));
  }
  return out + "</tbody></table>";
}

std::string clone_lines(const PilotSnapshot& snapshot) {
  std::string out = fmt::format("<h3>{}</h3>", escape_html(snapshot.name));
  // Without this test an unread answer would pass for a pilot with no jump clones.
  if (const SnapshotFailure* unread = snapshot.failure_of("/clones")) {
    out += bad_paragraph(unread->error);
  } else {
    out += fmt::format("<p>Home: {}</p>", escape_html(snapshot.home)) + clone_table(snapshot);
  }
  // Implants come from a read of their own, so this line can appear even when "/clones" failed.
  if (!snapshot.implants.empty()) {
    out += fmt::format(R"(<p class="muted small">Active implants: {}</p>)",
                       escape_html(fmt::format("{}", fmt::join(snapshot.implants, ", "))));
  }
  return out;
}

}  // namespace

std::string render_jump_clones_page() {
  auto store = core::load_character_store();
  if (!store) return simple_panel("Clones", "<p>Couldn't open the character file.</p>");
  std::string body;
  for (const core::Character& pilot : store->list()) {
    auto snapshot = pilot_snapshot(pilot.character_id);
    // The name comes from the store here, as there is no snapshot to take it from.
    body += snapshot ? clone_lines(*snapshot)
                     : fmt::format("<p>{}: {}</p>", escape_html(pilot.name), escape_html(snapshot.error()));
  }
  // Each listed pilot adds some markup, so an empty body means an empty store.
  if (body.empty()) body = "<p>No characters yet.</p>";
  return simple_panel("Jump clones", body);
}

std::string render_clones_screen(const ScreenRequest&, const PilotSource&) { return render_jump_clones_page(); }

}  // namespace brelvix::app
