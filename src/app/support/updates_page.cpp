/*
 * Draws the Updates panel as HTML in two stages: render_updates_page collects the preference, the
 * last check's outcome and any install failure into a view, and render_updates_panel builds the
 * markup from that view and the program version. The status, release and button fragments are made
 * separately and may be empty. Text that comes from the note, the feed or an error goes through
 * escape_html before it enters the markup, so a new field of that kind needs the same treatment.
 */
#include "app/support/updates_page.hpp"

#include <fmt/format.h>

#include "app/support/update_feed.hpp"
#include "app/support/update_staging.hpp"
#include "base/format.hpp"
#include "base/text.hpp"
#include "core/build_settings.hpp"

namespace brelvix::app {
namespace {

using base::escape_html;

// The first case that fits wins: no address, then no check yet, then a release, then an error, and
// last "newest version".
std::string status_html(const UpdatesView& view) {
  if (!view.has_feed) {
    return "This copy of Brelvix has no update address built in: updates come as a new zip from whoever gave it to you.";
  }
  // The preference matters only while there is no state; an outcome from before the checks were
  // turned off is still shown.
  if (!view.state) return view.checks_on ? "Not checked yet." : "Update checks are off.";
  std::string status;
  if (view.state->release) {
    status = fmt::format("<b class=\"good\">Version {} is available.</b> You have {}.",
                         escape_html(view.state->release->version), core::PROGRAM_VERSION);
  } else if (view.state->error) {
    status = fmt::format("<span class=\"warnc\">The last check failed: {}</span>", escape_html(*view.state->error));
  } else {
    status = fmt::format("You have the newest version ({}).", core::PROGRAM_VERSION);
  }
  std::string at = base::format_utc_datetime(view.state->checked_at);
  return status + fmt::format(" <span class=\"muted small\">Checked <span data-ago=\"{}\">{}</span>.</span>", at, at);
}

std::string release_html(const UpdatesView& view) {
  // The failure note and the Install button both belong to an offered release, so without one the
  // whole block is left out.
  if (!view.release) return "";
  // Escaped once here, because the failure line, the heading and the button all use it.
  std::string version = escape_html(view.release->version);
  std::string html;
  if (view.install_failure) {
    html += fmt::format("<p class=\"warnc\">Installing {} didn't work: {}</p>", version, escape_html(*view.install_failure));
  }
  std::string_view notes = view.release->notes;
  // Trimming only decides whether there are notes: notes of blanks alone give "(no notes)", while
  // others are shown with their own spacing.
  html += fmt::format("<h3>What's new in {}</h3><pre class=\"report\">{}</pre>\n      ", version,
                      base::trim(notes).empty() ? "(no notes)" : escape_html(notes));
  html += fmt::format(
      "<form method=\"post\" action=\"/update/install\"><button class=\"btn sm primary\">Install {} now</button></form>\n      ",
      version);
  html +=
      "<p class=\"muted small\">The download is checked against the release's SHA-256 before anything runs. Your logins "
      "and settings stay as they are.</p>";
  return html;
}

std::string buttons_html(const UpdatesView& view) {
  if (!view.has_feed) return "";
  // The hidden `on` field carries the setting wanted next, not the present one: with checks on it
  // sends "0" and the button reads "Turn checks off".
  return fmt::format(
      "<form method=\"post\" action=\"/update/check\" class=\"inline\"><button class=\"btn sm\">Check now</button></form>\n"
      "      <form method=\"post\" action=\"/update/checking\" class=\"inline\"><input type=\"hidden\" name=\"on\" "
      "value=\"{}\"><button class=\"btn sm\">{}</button></form>",
      view.checks_on ? "0" : "1", view.checks_on ? "Turn checks off" : "Turn checks on");
}

}  // namespace

std::string render_updates_panel(const UpdatesView& view) {
  std::string note = view.note.empty() ? "" : fmt::format("<p>{}</p>", escape_html(view.note));
  return fmt::format(
      "<section class=\"panel\"><header><h2>Updates</h2><span class=\"sub\">Brelvix {}</span></header><div class=\"scroll "
      "body\">\n      {}<p>{}</p>{}<p>{}</p>\n      <p class=\"muted small\">A check reads one small file from the release "
      "page once a day. Nothing about you or your characters is sent.</p>\n      </div></section>",
      core::PROGRAM_VERSION, note, status_html(view), release_html(view), buttons_html(view));
}

std::string render_updates_page(std::string_view note) {
  UpdatesView view;
  // The view borrows the note's characters, which works because it is used up before this call
  // returns.
  view.note = note;
  view.has_feed = update_feed_url().has_value();
  view.checks_on = update_checks_on();
  view.state = current_update_state();
  view.release = current_update();
  // Looked up by the offered version, so a failure noted for another release isn't asked for.
  if (view.release) view.install_failure = read_install_failure(view.release->version);
  return render_updates_panel(view);
}

}  // namespace brelvix::app
