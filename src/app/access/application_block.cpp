/*
 * Renders the sign-in application block from the running configuration. `read_view` copies the
 * settings into an `ApplicationView`, and `render_application_block` then picks one of two forms,
 * depending on whether a shared client id was passed in. Both forms post to `/access/setup`; the
 * shared variant can also show a separate form for `/access/shared`. The star-map line closes the
 * block in either case.
 */
#include <fmt/format.h>

#include "app/access/access_blocks.hpp"
#include "app/access/eve_sites.hpp"
#include "base/format.hpp"
#include "base/text.hpp"
#include "core/config.hpp"
#include "core/sde/universe_db.hpp"
#include "core/sso_scopes.hpp"

namespace brelvix::app {
namespace {

using base::escape_html;

// Mixes raw and finished text. The client id and contact are raw and get escaped by each renderer,
// while the callback and instructions are ready to insert; escaping those again would garble them.
struct ApplicationView {
  std::string own_client_id;  // empty when the shared application is in use
  std::string contact;        // empty when missing
  std::string callback;       // escaped
  std::string instructions;   // HTML
  // Affects only the heading. The form itself is the same whether or not something is missing.
  bool incomplete = false;
};

// Expects a callback that is already escaped. The doubled braces in the format string come out as
// a literal `{callback}`, which the loop below then replaces.
std::string instructions_html(std::string_view escaped_callback) {
  std::string text = fmt::format(
      R"(Register an application at <a href="{}" target="_blank" rel="noopener">{}</a>. Connection type )"
      "Authentication &amp; API Access. No client secret (this app uses PKCE). Callback <code>{{callback}}</code>. "
      "Paste every scope (Copy scopes), including <code>esi-characters.write_contacts.v1</code>.",
      DEVELOPER_APPLICATIONS_URL, DEVELOPER_SITE_HOST);
  constexpr std::string_view MARKER = "{callback}";
  // The search goes on behind the inserted text, so a callback that itself contains the marker
  // can't be replaced over and over. With a match at 100 and a callback of 24 characters, the next
  // search starts at 124.
  for (size_t at = text.find(MARKER); at != std::string::npos; at = text.find(MARKER, at + escaped_callback.size())) {
    text.replace(at, MARKER.size(), escaped_callback);
  }
  return text;
}

ApplicationView read_view(std::string_view shared_client_id) {
  std::string client_id;
  std::string contact;
  std::string callback;
  {
    // The inner scope lets go of the configuration handle as soon as the three values are copied,
    // before the HTML is built.
    auto config = core::config_read();
    client_id = config->client_id;
    contact = config->contact;
    callback = config->callback_url;
  }
  ApplicationView view;
  bool contact_missing = core::contact_missing_message(contact).has_value();
  view.incomplete = base::trim(client_id).empty() || contact_missing;
  // The configuration holds the shared id when the player set none of their own.
  if (base::trim(client_id) != base::trim(shared_client_id)) view.own_client_id = client_id;
  // A contact judged missing is not pre-filled, so the `required` input makes the browser ask for
  // one.
  if (!contact_missing) view.contact = contact;
  view.callback = escape_html(callback);
  view.instructions = instructions_html(view.callback);
  return view;
}

// The button is there even when a build is loaded, since its route rechecks the map. Its form
// carries no fields.
std::string star_map_line() {
  auto build = core::read_sde_build(core::universe_db_path());
  std::string line = build ? fmt::format("Star map build {} is loaded.", *build) : "The star map is not loaded yet.";
  return fmt::format(R"(<p class="muted small">{}</p>)"
                     R"(<form method="post" action="/access/sde" class="inline">)"
                     R"(<button class="btn sm">Download star map</button></form>)",
                     escape_html(line));
}

// `type="button"` is needed because this sits inside the settings form, where a plain button would
// submit it.
std::string copy_scopes_button() {
  return fmt::format(R"(<button class="btn sm" type="button" data-copy="{}">Copy scopes</button>)",
                     escape_html(core::sso_scopes()));
}

// `readonly` and not `disabled`: a browser still posts a read-only input, so the callback reaches
// the save. The value was escaped in `read_view`.
std::string callback_input(const ApplicationView& view) {
  return fmt::format(R"(<label>Callback <input name="callback" value="{}" readonly></label>)", view.callback);
}

// The switch has its own form, placed ahead of the settings form because HTML forms can't be
// nested. Its hidden contact is the saved one, not what the player is typing in the other form.
std::string shared_application_paragraph(const ApplicationView& view) {
  if (base::trim(view.own_client_id).empty()) {
    return R"(<p><b class="good">Shared EVE application</b> (built in). Nothing to register: save a contact and )"
           "add your characters.</p>";
  }
  return fmt::format(
      R"(<p><b class="warnc">Your own EVE application</b> (client id <code>{}</code>), set in your settings. )"
      "This build also has the shared one built in.</p>"
      R"(<form method="post" action="/access/shared" class="inline"><input type="hidden" name="contact" value="{}">)"
      R"(<button class="btn sm primary">Use the shared application</button></form>)"
      R"(<p class="muted small">Logins belong to the application that approved them: after switching, press )"
      "Update on EVE once per account below.</p>",
      escape_html(view.own_client_id), escape_html(view.contact));
}

// Inputs inside a closed `details` are still posted, so saving just the contact also sends the
// client id shown there. The second raw string uses the delimiter `html` because its placeholder
// contains a parenthesis followed by a quote, which would end a plain one.
std::string shared_variant(const ApplicationView& view) {
  return fmt::format(
      "{}"
      R"(<form method="post" action="/access/setup">)"
      R"(<label>Contact email or URL <input name="contact" value="{}" required></label> )"
      R"(<button class="btn sm primary">Save</button>)"
      "<details><summary>Use your own EVE application</summary>"
      R"(<p class="muted small">Only needed if you'd rather not use the shared one. {} Leave Client ID empty to )"
      "use the shared application.</p>"
      R"html(<label>Client ID <input name="client_id" value="{}" placeholder="shared (built in)"></label> )html"
      "{} {}</details></form>",
      shared_application_paragraph(view), escape_html(view.contact), view.instructions,
      escape_html(view.own_client_id), callback_input(view), copy_scopes_button());
}

// With no shared application to fall back on, the client id is `required` here, and saving refuses
// an empty one too.
std::string own_application_variant(const ApplicationView& view) {
  return fmt::format(
      "<p>{}</p>"
      R"(<form method="post" action="/access/setup">)"
      R"(<label>Client ID <input name="client_id" value="{}" required></label> )"
      R"(<label>Contact email or URL <input name="contact" value="{}" required></label> )"
      R"({} <button class="btn sm primary">Save</button> {}</form>)",
      view.instructions, escape_html(view.own_client_id), escape_html(view.contact), callback_input(view),
      copy_scopes_button());
}

}  // namespace

std::string render_application_block(std::string_view shared_client_id) {
  ApplicationView view = read_view(shared_client_id);
  std::string heading = fmt::format("<h3>{}</h3>", view.incomplete ? "Set up EVE access" : "EVE application");
  // Decided on the trimmed id, so one made of blanks gives the variant without a shared
  // application.
  bool shared = !base::trim(shared_client_id).empty();
  return heading + (shared ? shared_variant(view) : own_application_variant(view)) + star_map_line();
}

}  // namespace brelvix::app
