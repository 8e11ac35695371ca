/*
 * Works out a checklist from the saved settings, the universe database and the character store,
 * then turns it into HTML. The steps are plain data first: both the item list and the panel take a
 * finished list, so one computed list can feed the count and the markup alike. Step texts stay
 * unescaped until they are rendered.
 */
#include "app/access/get_started.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "app/access/eve_sites.hpp"
#include "base/format.hpp"
#include "base/text.hpp"
#include "core/config.hpp"
#include "core/pilots/character_store.hpp"
#include "core/sde/universe_db.hpp"

namespace brelvix::app {

std::vector<GetStartedStep> render_get_started(std::string_view shared_client_id) {
  std::string contact;
  std::string client_id;
  {
    // The two strings are copied out so that the configuration handle ends with this block, before
    // the database and the store are read.
    auto config = core::config_read();
    contact = config->contact;
    client_id = config->client_id;
  }
  std::vector<GetStartedStep> steps;
  // A blank shared id adds this step, which makes four; with a shared id the list has three.
  if (base::trim(shared_client_id).empty()) {
    steps.push_back({"Register an EVE application", !base::trim(client_id).empty(),
                     fmt::format("At {}: Authentication & API Access, the callback shown on EVE access, and every "
                                 "scope (Copy scopes). Paste its client id on EVE access.",
                                 DEVELOPER_SITE_HOST)});
  }
  steps.push_back({"Save a contact email or URL", !core::contact_missing_message(contact).has_value(),
                   "CCP asks every tool to say who runs it. It goes with each request to EVE's servers, nowhere else."});
  steps.push_back({"Star map", core::read_sde_build(core::universe_db_path()).has_value(),
                   "Downloads by itself once the contact is saved (about 100 MB, once; then only when CCP changes it)."});
  auto store = core::load_character_store();
  // A store that can't be loaded counts like an empty one, so the step shows as still to do.
  steps.push_back({"Add your characters", store && !store->list().empty(),
                   "Add a character on EVE access and approve it in the browser. Give each EVE account a label so "
                   "alts group together."});
  return steps;
}

std::string render_step_items(const std::vector<GetStartedStep>& steps) {
  std::string items;
  for (const GetStartedStep& step : steps) {
    items += fmt::format(R"(<li class="{}"><b>{}</b> <span class="muted small">{}</span></li>)",
                         step.done ? "done" : "todo", base::escape_html(step.title), base::escape_html(step.detail));
  }
  return items;
}

// Also true for an empty list, which then gives no panel.
bool every_step_done(const std::vector<GetStartedStep>& steps) {
  return std::ranges::all_of(steps, &GetStartedStep::done);
}

std::string render_get_started_panel(const std::vector<GetStartedStep>& steps) {
  if (every_step_done(steps)) return {};
  // With a shared application, a contact and the star map but no pilot, this gives "2 of 3 done".
  auto done = std::ranges::count_if(steps, &GetStartedStep::done);
  return fmt::format(
      R"(<section class="panel fit"><header><h2>Get started</h2><span class="sub">{} of {} done</span></header>)"
      R"(<div class="body"><ol class="steps">{}</ol><a class="btn sm primary" href="/access">Open EVE access</a>)"
      "</div></section>",
      done, steps.size(), render_step_items(steps));
}

}  // namespace brelvix::app
