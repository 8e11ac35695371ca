/*
 * Builds the previews page as one string of HTML. gather_previews_page collects settings, pilots,
 * clients, labels and the previews thread's published state into one input struct, and
 * previews_page_html turns that into a table of clients beside a settings form, followed by the
 * script. The parts are tied together by attributes: the script finds its controls by their
 * `data-pv` names, and the hotkey fields in the table belong to the form by its id. Names and
 * other variable texts pass through escape_html on their way in.
 */
#include "app/previews/previews_page.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "app/pilot/pilot_snapshot.hpp"
#include "app/previews/client_windows.hpp"
#include "app/previews/pilot_order.hpp"
#include "app/previews/preview_settings_store.hpp"
#include "app/previews/previews_threads.hpp"
#include "base/format.hpp"
#include "core/pilots/character_store.hpp"
#include "domain/previews/preview_layout.hpp"
#include "domain/system_security.hpp"

namespace brelvix::app {
namespace {

using base::escape_html;

// One option of a select: the value that is posted and stored, and the text shown for it.
struct Choice {
  std::string_view value;
  std::string_view text;
};

// The pointer leads into `pilots` and holds only while that vector lives unchanged. It is null
// when no pilot has exactly this name.
const core::Character* pilot_named(const std::vector<core::Character>& pilots, std::string_view name) {
  auto found = std::ranges::find(pilots, name, &core::Character::name);
  return found == pilots.end() ? nullptr : &*found;
}

// The security as the game shows it, in the colour of its class.
std::string security_html(std::optional<double> security) {
  // No known security gives an empty string, which system_cell checks for.
  if (!security) return "";
  return fmt::format(R"(<span class="{}">{}</span>)",
                     domain::by_security_class<std::string_view>(*security, "good", "warnc", "bad"),
                     domain::shown_security_text(*security));
}

std::string system_cell(const domain::PreviewLabel& label) {
  if (label.place.empty()) return R"(<span class="muted">-</span>)";
  std::string security = security_html(label.security);
  // The empty span keeps the cell's structure the same when a place has no known security.
  if (security.empty()) security = R"(<span class=""></span>)";
  return security + " " + escape_html(label.place);
}

// Three cases: a client without a name shows the general display name, a named one without a
// stored pilot is marked as such, and a known pilot becomes a link, starred when it is the main
// one.
std::string pilot_cell(const domain::ClientWindow& client, const core::Character* pilot) {
  if (client.name.empty()) return escape_html(domain::preview_display_name(client.name));
  if (!pilot) return escape_html(client.name) + R"( <span class="muted small">(not in Brelvix)</span>)";
  std::string cell = fmt::format(R"(<a href="/character/{}">{}</a>)", pilot->character_id, escape_html(pilot->name));
  if (pilot->main) cell += R"( <span class="star">★</span>)";
  return cell;
}

// Being in front wins over being minimised, so a client with both flags reads "in front". A notice
// from the label is added after either.
std::string client_cell(bool active, const domain::ClientWindow& client, const domain::PreviewLabel& label) {
  std::string cell = active            ? R"(<span class="good">in front</span>)"
                     : client.minimised ? R"(<span class="muted">minimised</span>)"
                                        : "running";
  if (!label.notice.empty()) cell += fmt::format(R"( · <span class="warnc">{}</span>)", escape_html(label.notice));
  return cell;
}

// Makes one table row by joining what is known about the client: status and hotkey by client key,
// pilot and label by name. Controls that need a lasting name, such as ordering, hotkey and focus,
// are left out for a client without one.
std::string client_row(const PreviewsPageInputs& in, const domain::ClientWindow& client) {
  std::string key = domain::preview_client_key(client.name, client.process_id);
  bool named = !client.name.empty();
  const core::Character* pilot = named ? pilot_named(in.pilots, client.name) : nullptr;
  domain::PreviewLabel label;
  if (named) {
    if (auto found = in.labels.find(client.name); found != in.labels.end()) label = found->second;
  }
  // The status list is empty or lacks the client when no preview exists for it, and the row then
  // counts as not active.
  auto status = std::ranges::find(in.status_list, key, &PreviewStatus::key);
  bool active = status != in.status_list.end() && status->active;
  // Taken from the settings and not from the status, so the box shows the player's choice even
  // when the preview is out of sight for another reason.
  bool hidden = std::ranges::find(in.settings.hidden, key) != in.settings.hidden.end();
  // Without the first check, an empty current pilot would match every client that has no name.
  bool current = !in.current_pilot.empty() && in.current_pilot == client.name;
  std::string key_html = escape_html(key);
  std::string name_html = escape_html(client.name);

  // Only named rows carry `data-pv-name`. The script collects rows by that attribute, so unnamed
  // clients never enter the posted order.
  std::string row = fmt::format(R"(<tr data-key="{}"{} class="{}">)", key_html,
                                named ? fmt::format(R"( data-pv-name="{}")", name_html) : "", current ? "current" : "");
  row += R"(<td style="white-space: nowrap">)";
  if (named) {
    row += R"(<button type="button" class="btn sm" data-pv-move="-1" title="Earlier in the strip">▲</button> )"
           R"(<button type="button" class="btn sm" data-pv-move="1" title="Later in the strip">▼</button>)";
  }
  row += "</td><td>" + pilot_cell(client, pilot) + "</td>";
  // A client without a stored pilot leaves the account blank, while a stored pilot with no account
  // reads "Unassigned".
  std::string account = pilot ? (pilot->account.empty() ? "Unassigned" : escape_html(pilot->account)) : "";
  row += R"(<td class="muted">)" + account + "</td>";
  row += "<td>" + system_cell(label) + "</td>";
  row += "<td>" + (label.ship.empty() ? std::string("-") : escape_html(label.ship)) + "</td>";
  row += "<td>" + client_cell(active, client, label) + "</td>";
  // The word must directly follow the box, as the script rewrites the box's next sibling when it
  // is toggled.
  row += fmt::format(R"(<td><label class="check"><input type="checkbox" data-pv-show="{}"{}> {}</label></td>)", key_html,
                     hidden ? "" : " checked", hidden ? "hidden" : "shown");
  row += "<td>";
  if (named) {
    auto hotkey = in.settings.keys.find(key);
    // The field sits in the table, outside the form element. Its `form` attribute makes Save post
    // it with the other settings, under a name made of "key:" and the client key.
    row += fmt::format(
        R"(<input form="pv-form" name="key:{}" value="{}" placeholder="e.g. Ctrl+Alt+1" style="width: 120px; height: 22px">)",
        key_html, hotkey == in.settings.keys.end() ? "" : escape_html(hotkey->second));
  }
  row += R"(</td><td class="acts"><span class="a">)";
  if (named) row += fmt::format(R"(<button type="button" class="btn sm primary" data-focus="{}">Bring to front</button>)", name_html);
  return row + "</span></td></tr>\n";
}

// Shows the first state that applies: previews not running here, switched off, or running with a
// count. Failed hotkeys follow in each case.
std::string summary_html(const PreviewsPageInputs& in) {
  std::string summary;
  if (!in.previews_running) {
    summary = R"(<span class="warnc">Thumbnails only run in the desktop app (the Brelvix program). Settings saved here apply there.</span>)";
  } else if (!in.settings.enabled) {
    summary = R"(<span class="warnc">Previews are switched off.</span>)";
  } else {
    size_t count = in.clients.size();
    // The suffix depends on the count: "1 client running", but "0 clients running" and "2 clients
    // running".
    summary = fmt::format("{} client{} running · {}, {}", count, count == 1 ? "" : "s",
                          in.settings.layout == "strip" ? "one strip" : "separate thumbnails",
                          in.settings.only_with_eve ? "shown while EVE or Brelvix is in front" : "always on top");
  }
  for (const std::string& text : in.failed_hotkeys) {
    summary += fmt::format(R"( · <span class="bad">{} is taken by another program</span>)", escape_html(text));
  }
  return summary;
}

// Label, title and name are put in as they are, so they have to be fixed texts that are already
// valid HTML. An empty title leaves the attribute out.
std::string check_field(std::string_view label, std::string_view title, std::string_view name, bool on) {
  std::string title_attr = title.empty() ? "" : fmt::format(R"( title="{}")", title);
  return fmt::format(R"(<label class="check"{}><input type="checkbox" name="{}"{}> {}</label>)", title_attr, name,
                     on ? " checked" : "", label);
}

// The option equal to the stored value is marked selected. If none matches, the browser shows the
// first, and a save would then post that one.
std::string choice_field(std::string_view label, std::string_view name, std::string_view stored,
                         std::initializer_list<Choice> choices) {
  std::string html = fmt::format(R"(<label>{} <select name="{}">)", label, name);
  for (const Choice& c : choices) {
    html += fmt::format(R"(<option value="{}"{}>{}</option>)", c.value, c.value == stored ? " selected" : "", c.text);
  }
  return html + "</select></label>";
}

// The stored key is escaped because it lands inside an attribute; label and name are fixed texts
// as in check_field.
std::string key_field(std::string_view label, std::string_view name, std::string_view stored) {
  return fmt::format(R"(<label>{} <input name="{}" value="{}" placeholder="none" style="width: 110px"></label>)", label,
                     name, escape_html(stored));
}

// Builds the form with each control set to its stored value. An unchecked box posts nothing at
// all, so a switched-off setting reaches the handler as a missing field.
std::string settings_form(const domain::PreviewSettings& s) {
  std::string swatches;
  for (const domain::PreviewColour& colour : domain::PREVIEW_COLOURS) {
    // The colour's name is both the tooltip and the posted value; the hex code only paints the
    // swatch.
    swatches += fmt::format(
        R"(<label class="swatch" title="{0}"><input type="radio" name="active_colour" value="{0}"{1}><span style="background: {2}"></span></label>)",
        colour.name, colour.name == s.active_colour ? " checked" : "", colour.hex);
  }
  std::string html = R"(<form id="pv-form" method="post" action="/previews/settings">)" "\n";
  html += "<h3>Thumbnails</h3>\n";
  html += "<p>" + check_field("Show client previews", "", "enabled", s.enabled) + "</p>\n";
  html += "<p>" + choice_field("Layout", "layout", s.layout,
                               {{"strip", "One strip, moved as a whole"}, {"free", "Separate, each one anywhere"}}) +
          "</p>\n";
  html += "<p>" + choice_field("Strip goes", "strip_dir", s.strip_dir,
                               {{"down", "down (a column)"}, {"right", "across (a row)"}}) +
          "</p>\n";
  html += "<p>" + choice_field("The client you're in", "active_client", s.active_client,
                               {{"stay", "stays in its place"}, {"last", "moves to the end of the strip"}, {"hide", "is hidden"}}) +
          "</p>\n";
  html += "<p>Current client colour " + swatches + "</p>\n";
  html += "<p>" + check_field("Hide them while another program is in front",
                              "Off: they stay on top of every window, all the time", "only_with_eve", s.only_with_eve) +
          "</p>\n";
  html += "<p>" + check_field("Open in game switches to that client",
                              "Open in game and Set destination also switch to that pilot's client", "focus_on_open",
                              s.focus_on_open) +
          "</p>\n";
  // The browser checks these limits before the submit event reaches the script. Steps count from
  // the minimum, so 170 passes and 165 is refused.
  html += fmt::format(
      R"(<p><label>Width <input type="number" name="width" min="160" max="640" step="10" value="{}"> px</label> <span class="muted">(or scroll on a thumbnail)</span></p>)"
      "\n",
      s.width);
  html += R"(<h3>Switch hotkeys <span class="muted small">work in game too</span></h3>)" "\n";
  html += "<p>" + key_field("Next client", "next_key", s.next_key) + "</p>\n";
  html += "<p>" + key_field("Previous client", "prev_key", s.prev_key) + "</p>\n";
  html += R"(<p class="muted small">Ctrl / Alt / Shift with F1–F24, a letter or a digit. Per-pilot keys are in the list. Leave empty for none.</p>)" "\n";
  html += R"(<p><button class="btn primary">Save</button></p>)" "\n";
  return html + "</form>\n";
}

// Makes one line-up button per monitor. Its number is what the script posts and what
// previews_arrange_on_monitor looks for, so it must come from the same kind of monitor list.
std::string screens_section(const std::vector<domain::DisplayMonitor>& monitors) {
  std::string html = "<h3>Screens</h3>\n<p>";
  for (const domain::DisplayMonitor& m : monitors) {
    // The size is the difference of the edges, which also works left of the main screen: from
    // -1920 to 0 is 1920 wide.
    html += fmt::format(
        R"(<button type="button" class="btn sm" data-pv-arrange="{0}" style="margin: 0 4px 4px 0">Line up on screen {0} ({1}×{2}{3})</button>)",
        m.number, m.area.right - m.area.left, m.area.bottom - m.area.top, m.primary ? ", main" : "");
  }
  // This button is present even with no monitors listed, and the script relies on finding it.
  return html + R"(<button type="button" class="btn sm" data-pv-reset>Forget positions</button></p>)" "\n";
}

// Fixed help text, added to the page unchanged.
constexpr std::string_view USING_THEM = R"(<h3>Using them</h3>
<p><b>Click</b> switch to that client</p>
<p><b>Drag</b> move it (the whole strip), to any screen; it stays where you leave it</p>
<p><b>Scroll</b> make them all bigger or smaller</p>
<p><b>Right-click</b> open the pilot here, hide it, turn the strip, separate or join them</p>
<p><b>▲ ▼</b> in the list set the order of the strip and of Next / Previous client</p>
<p class="muted small">The bar shows the pilot, system and ship, and amber when something needs you (queue empty or paused). Thumbnails and keys only switch windows: nothing is ever sent to the game.</p>
)";

// Posts the page's controls; the shell's `notice` shows each answer.
constexpr std::string_view PAGE_SCRIPT = R"~(<script>(function () {
  var say = function (text) { window.notice(text); };
  var post = function (path, body) {
    return fetch(path, { method: "POST", credentials: "same-origin", body: body })
      .then(function (r) { return r.ok ? r.json() : { ok: false, message: "Error " + r.status }; },
            function () { return { ok: false, message: "Couldn't reach the app." }; });
  };
  var form = document.getElementById("pv-form");
  form.addEventListener("submit", function (e) {
    e.preventDefault();
    post(form.action, new URLSearchParams(new FormData(form))).then(function (a) { say(a.message); });
  });
  document.querySelectorAll("[data-pv-show]").forEach(function (box) {
    box.addEventListener("change", function () {
      var body = new URLSearchParams({ key: box.getAttribute("data-pv-show"), show: box.checked ? "1" : "0" });
      post("/previews/show", body).then(function () { box.nextSibling.textContent = box.checked ? " shown" : " hidden"; });
    });
  });
  document.querySelectorAll("[data-pv-move]").forEach(function (button) {
    button.addEventListener("click", function () {
      var row = button.closest("tr");
      var rows = Array.prototype.slice.call(row.parentNode.querySelectorAll("tr[data-pv-name]"));
      var at = rows.indexOf(row), to = at + Number(button.getAttribute("data-pv-move"));
      if (to < 0 || to >= rows.length) return;
      if (to < at) rows[to].before(row); else rows[to].after(row);
      rows.splice(at, 1); rows.splice(to, 0, row);
      var names = rows.map(function (r) { return r.getAttribute("data-pv-name"); }).join("\n");
      post("/previews/order", new URLSearchParams({ names: names })).then(function (a) { if (!a.ok) say(a.message); });
    });
  });
  document.querySelectorAll("[data-pv-arrange]").forEach(function (button) {
    button.addEventListener("click", function () {
      post("/previews/arrange", new URLSearchParams({ monitor: button.getAttribute("data-pv-arrange") }))
        .then(function (a) { say(a.message); });
    });
  });
  var reset = document.querySelector("[data-pv-reset]"), armed = null;
  reset.addEventListener("click", function () {
    if (!armed) {
      reset.textContent = "Click again to forget";
      armed = setTimeout(function () { armed = null; reset.textContent = "Forget positions"; }, 4000);
      return;
    }
    clearTimeout(armed); armed = null; reset.textContent = "Forget positions";
    post("/previews/reset").then(function (a) { say(a.message); });
  });
})();</script>
)~";

// Named clients first, then the player's order, the name and the process id.
std::vector<domain::ClientWindow> in_page_order(std::vector<domain::ClientWindow> clients,
                                                const std::vector<std::string>& pilot_order) {
  // The order becomes a lookup of positions once, before sorting, since the comparison needs it
  // again and again.
  domain::OrderPositions positions = domain::order_positions_of(pilot_order);
  auto entry = [&](const domain::ClientWindow& c) {
    // The same entry sorts the previews in sorted_preview_indices, so the table and the strip
    // agree on the order.
    return domain::previews_label_entry(c.name, static_cast<int32_t>(c.process_id), positions);
  };
  std::ranges::stable_sort(clients, [&](const auto& a, const auto& b) { return entry(a) < entry(b); });
  return clients;
}

}  // namespace

// Puts the page together from `in` alone, without reading settings or windows itself. The script
// comes last because it looks up the form and buttons as soon as it runs.
std::string previews_page_html(const PreviewsPageInputs& in) {
  std::string rows;
  std::vector<domain::ClientWindow> clients = in_page_order(in.clients, in.pilot_order);
  for (const domain::ClientWindow& client : clients) rows += client_row(in, client);
  if (clients.empty()) {
    // The cell spans nine columns to match the nine headings below; a new column has to be counted
    // here too.
    rows = R"(<tr><td colspan="9" class="muted">No EVE client is running. Start one with Play in the pilot strip above.</td></tr>)" "\n";
  }
  std::string missing;
  for (const core::Character& pilot : in.pilots) {
    // Pilots are matched to clients by exact name, so one whose client is still without a name is
    // listed as not logged in.
    if (std::ranges::find(clients, pilot.name, &domain::ClientWindow::name) != clients.end()) continue;
    // The comma goes before each pilot but the first, so the list neither starts nor ends with
    // one.
    if (!missing.empty()) missing += ", ";
    missing += fmt::format(R"(<a href="/character/{}">{}</a>)", pilot.character_id, escape_html(pilot.name));
  }

  std::string html = R"(<div class="pv-split">)" "\n";
  html += R"(<section class="market-list panel">)" "\n";
  html += R"(<p class="summary">)" + summary_html(in) + "</p>\n";
  html += R"(<div class="scroll"><table><thead><tr>)"
          R"(<th title="Order of the strip and of Next / Previous client">Order</th><th>Pilot</th><th>Account</th>)"
          R"(<th>System</th><th>Ship</th><th>Client</th><th title="Thumbnail on or off">Preview</th>)"
          R"(<th title="Brings this client to the front from anywhere">Hotkey</th><th></th></tr></thead>)" "\n<tbody>\n";
  html += rows + "</tbody></table>\n";
  // With every stored pilot running, the line is left out altogether.
  if (!missing.empty()) {
    html += R"~(<p class="summary" style="border-top: 1px solid var(--line-soft)">Not logged in: )~" + missing + "</p>\n";
  }
  html += "</div>\n</section>\n";
  html += R"(<aside class="inspector">)" "\n";
  // The form is written after the table whose hotkey fields refer to it; the link goes by id, so
  // the order doesn't matter.
  html += settings_form(in.settings) + screens_section(in.monitors) + std::string(USING_THEM);
  html += "</aside>\n</div>\n";
  return html + std::string(PAGE_SCRIPT);
}

// Collects everything the page shows into one struct. Clients and monitors are handed in by the
// caller and moved, while the rest is read here.
PreviewsPageInputs gather_previews_page(std::string_view current_pilot, std::vector<domain::ClientWindow> clients,
                                        std::vector<domain::DisplayMonitor> monitors) {
  PreviewsPageInputs in;
  in.current_pilot = current_pilot;
  in.settings = load_preview_settings();
  // If the character store can't be loaded, the pilots stay empty. The page still renders, with
  // each named client marked as not in Brelvix.
  if (auto store = core::load_character_store()) in.pilots = store->list();
  in.pilot_order = preview_pilot_order(in.settings.order);
  in.clients = std::move(clients);
  for (const domain::ClientWindow& client : in.clients) {
    // Labels are worked out here and not taken from the previews thread, so the page has them even
    // where that thread doesn't run.
    if (!client.name.empty()) in.labels[client.name] = preview_label_for(client.name, cached_skill_queue_state);
  }
  PreviewsShared& shared = previews_shared();
  // These are copies, so a sync that publishes new rows while the page is being built can't change
  // them.
  in.status_list = shared.status_list.copy();
  in.failed_hotkeys = shared.failed_hotkeys.copy();
  in.monitors = std::move(monitors);
  in.previews_running = previews_running(shared);
  return in;
}

// Looks up the clients and monitors at the time of the call, so each page load shows the current
// ones.
std::string render_previews_page(std::string_view current_pilot) {
  return previews_page_html(gather_previews_page(current_pilot, list_client_windows(), list_monitors()));
}

}  // namespace brelvix::app
