/*
 * Builds the table rows for the pilots on the EVE access page. Each cell helper returns finished
 * HTML, and `pilot_row` puts those pieces in without escaping them again, so a helper has to
 * escape the pilot's own text itself. The forms for main, role and remove share one builder and
 * post the action words that `set_pilot_role` compares against.
 */
#include <fmt/format.h>

#include "app/access/access_blocks.hpp"
#include "base/format.hpp"
#include "domain/access/pilot_roles.hpp"
#include "domain/access/scope_groups.hpp"

namespace brelvix::app {
namespace {

using base::escape_html;

// Both views point at string literals, so a status can be returned without owning its text.
struct Status {
  std::string_view text;
  std::string_view css;
};

// The order decides: a pilot that needs a login and also lacks a permission shows "Needs login".
Status pilot_status(const core::Character& pilot, bool missing_any) {
  if (pilot.needs_relogin) return {"Needs login", "bad"};
  if (missing_any) return {"Missing a permission", "warnc"};
  return {"Ready", "good"};
}

// The labels are joined raw and escaped once at the end; escaping them earlier as well would show
// entities as text.
std::string missing_cell(const std::vector<const domain::ScopeGroup*>& missing) {
  if (missing.empty()) return "\xE2\x80\x94";  // an em dash
  std::string labels;
  for (const domain::ScopeGroup* group : missing) {
    if (!labels.empty()) labels += ", ";
    labels += group->label;
  }
  return escape_html(labels);
}

// `controls` goes in as it stands, so the caller must pass finished HTML with pilot text already
// escaped.
std::string pilot_form(const core::Character& pilot, std::string_view action, std::string_view controls) {
  return fmt::format(R"(<form method="post" action="/access/pilot" class="inline">)"
                     R"(<input type="hidden" name="id" value="{}"><input type="hidden" name="action" value="{}">)"
                     "{}</form>",
                     pilot.character_id, action, controls);
}

std::string main_cell(const core::Character& pilot) {
  if (pilot.main) return R"(<b class="good">Main</b>)";
  return pilot_form(pilot, "main", R"(<button class="btn sm">Make main</button>)");
}

std::string role_cell(const core::Character& pilot) {
  std::string options;
  // If the stored role matches no entry, no option is marked and the browser shows the first one,
  // which Save would then post. Values and labels aren't escaped here.
  for (const domain::PilotRole& role : domain::PILOT_ROLES) {
    options += fmt::format(R"(<option value="{}"{}>{}</option>)", role.value,
                           role.value == pilot.role ? " selected" : "", role.label);
  }
  return pilot_form(pilot, "role",
                    fmt::format(R"(<select name="role">{}</select> <button class="btn sm">Save</button>)", options));
}

// Removing takes two clicks: the button stays hidden until the `details` element is opened. The
// update form posts the account label, not the pilot's id.
std::string actions_cell(const core::Character& pilot) {
  return fmt::format(
      R"(<form method="post" action="/login" class="inline"><input type="hidden" name="account" value="{}">)"
      R"(<button class="btn sm">Update on EVE</button></form> )"
      R"(<details class="inline"><summary class="btn sm">Remove</summary>{}</details>)",
      escape_html(pilot.account),
      pilot_form(pilot, "remove",
                 fmt::format(R"(<button class="btn sm danger">Remove {} from Brelvix</button>)",
                             escape_html(pilot.name))));
}

std::string pilot_row(const core::Character& pilot) {
  auto missing = domain::scope_groups(pilot.scopes, pilot.needs_relogin);
  Status status = pilot_status(pilot, !missing.empty());
  return fmt::format(
      R"(<tr><td><a href="/character/{}">{}</a></td><td>{}</td><td>{}</td><td>{}</td><td class="{}">{}</td>)"
      R"(<td>{}</td><td class="acts-always">{}</td></tr>)",
      pilot.character_id, escape_html(pilot.name), escape_html(pilot.account), main_cell(pilot), role_cell(pilot),
      status.css, status.text, missing_cell(missing), actions_cell(pilot));
}

}  // namespace

std::string render_pilot_rows(const std::vector<core::Character>& pilots) {
  // The colspan matches the seven cells of `pilot_row`; change both together.
  if (pilots.empty()) return R"(<tr><td colspan="7">No characters yet.</td></tr>)";
  std::string rows;
  for (const core::Character& pilot : pilots) rows += pilot_row(pilot);
  return rows;
}

}  // namespace brelvix::app
