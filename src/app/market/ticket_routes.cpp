/*
 * Serves the trade ticket page, its buttons, the desktop hotkeys, the Open buttons and the
 * clipboard post. Each handler reads and checks its input first and returns the reader's error
 * response when that fails. The work that may block, on ESI, the clipboard or the ticket lock, is
 * handed to the pool through await_task with a fallback answer. The page's buttons answer with a
 * redirect that carries a note, while the other posts answer JSON.
 */
#include "app/market/ticket_routes.hpp"

#include <array>

#include <nlohmann/json.hpp>

#include "app/market/blocking_task.hpp"
#include "app/market/ticket_effects.hpp"
#include "app/market/ticket_panel.hpp"
#include "app/market/trade_ticket.hpp"
#include "app/server/action_answers.hpp"
#include "app/server/form_reader.hpp"
#include "base/text.hpp"
#include "platform/clipboard.hpp"

namespace brelvix::app {
namespace {

constexpr std::array<FormField, 3> ORDER_OPEN_FORM = {
    {{"type_id", FieldKind::Integer, true}, {"character", FieldKind::Text, false}, {"price", FieldKind::Text, false}}};
constexpr std::array<FormField, 1> TICKET_ACTION_FORM = {{{"action", FieldKind::Text, true}}};
constexpr std::array<FormField, 1> COPY_FORM = {{{"text", FieldKind::Text, true}}};

// For bodies that are valid JSON of the wrong shape. Text that isn't JSON gets a 400 in
// read_hotkey_body instead.
HttpResponse refused_body(std::string reason) {
  return HttpResponse::text(422, "Failed to deserialize the JSON body into the target type: " + reason);
}

struct OrderOpenOutcome {
  domain::MarketOpenResult opened;
  bool copied = false;
};

HttpResponse handle_orders_open(const ServerState& state, HttpRequest& request) {
  auto form = TypedForm::read(request.body, ORDER_OPEN_FORM);
  if (!form) return form.error();
  // The dereference is unchecked: it counts on the form reader having refused a form whose type_id
  // is missing or not an integer. Keep the field marked as it is in ORDER_OPEN_FORM.
  int64_t type_id = *form->integer("type_id");
  std::string character = form->text("character");
  std::string price(base::trim(form->text("price")));
  OrderOpenOutcome outcome = await_task(
      state.pool,
      [type_id, character, price] {
        // The copy comes first: the window takes a moment to open and the player pastes at once.
        bool copied = !price.empty() && platform::copy_to_clipboard(price);
        return OrderOpenOutcome{open_in_game_market(character, type_id), copied};
      },
      OrderOpenOutcome{{"Couldn't open the market window.", false, false, ""}, false});
  // Opening and copying are reported apart: the reply's success follows the window alone, and a
  // price can have been copied although the window didn't open.
  ActionReply reply = json_action_reply(outcome.opened.opened, outcome.opened.message, outcome.opened.needs_grant);
  reply.copied = outcome.copied;
  return reply.response();
}

HttpResponse handle_ticket_page(const ServerState& state, HttpRequest& request) {
  auto query = read_query_map(request.query);
  if (!query) return query.error();
  std::string panel = await_task(state.pool, [] { return render_ticket_panel(); },
                                 std::string("<p>The trade ticket failed.</p>"));
  // The note that handle_ticket_action put into its redirect comes back in the query and is shown
  // above the panel.
  std::string body = render_note_banner(*query) + panel;
  return render_shell_page(state.shell, {.page_id = "flips", .current_path = "/flips", .body_html = body});
}

HttpResponse handle_ticket_action(const ServerState& state, HttpRequest& request) {
  auto form = TypedForm::read(request.body, TICKET_ACTION_FORM);
  if (!form) return form.error();
  std::string action = form->text("action");
  TicketAnswer answer = await_task(state.pool, [action] { return run_ticket_action(action); },
                                   TicketAnswer{false, "Ticket action failed."});
  // Answering the post with a redirect means that reloading the page repeats the harmless GET, not
  // a skip or a copy.
  return redirect_with_note("/ticket", answer.message, answer.ok);
}

HttpResponse handle_hotkey(const ServerState& state, HttpRequest& request) {
  auto command = read_hotkey_body(request.body);
  if (!command) return command.error();
  // The command isn't checked here. An unknown one comes back from run_ticket_command as a failed
  // answer and is sent as an ordinary JSON reply.
  TicketAnswer answer = await_task(state.pool, [command = *command] { return run_ticket_command(command); },
                                   TicketAnswer{false, "Hotkey failed."});
  return json_action_reply(answer.ok, answer.message, false).response();
}

HttpResponse handle_copy(const ServerState& state, HttpRequest& request) {
  auto form = TypedForm::read(request.body, COPY_FORM);
  if (!form) return form.error();
  std::string text = form->text("text");
  // Counted as received, not trimmed: an empty or overlong text starts nothing.
  bool copied = !text.empty() && text.size() <= MAX_COPY_BYTES &&
                await_task(state.pool, [text] { return platform::copy_to_clipboard(text); }, false);
  return json_action_reply(copied, copied ? "Copied." : "Copy failed.", false).response();
}

}  // namespace

// Checks the shape step by step and words each refusal for what it found. {"command":
// "ticket.next"} and ["ticket.next"] both give ticket.next, ["a", "b"] is refused with "invalid
// length 2", and {"command": 5} with "invalid type: number, expected a string". Whether the
// command exists is left to run_ticket_command.
std::expected<std::string, HttpResponse> read_hotkey_body(std::string_view body) {
  nlohmann::json parsed;
  try {
    parsed = nlohmann::json::parse(body);
  } catch (const nlohmann::json::exception& error) {
    return std::unexpected(HttpResponse::text(400, std::string("Failed to parse the request body as JSON: ") + error.what()));
  }
  // Points into the parsed document, so it is valid while parsed lives; the string is copied out
  // at the end.
  const nlohmann::json* command = nullptr;
  if (parsed.is_object()) {
    auto found = parsed.find("command");
    if (found == parsed.end()) return std::unexpected(refused_body("missing field `command`"));
    command = &*found;
  } else if (parsed.is_array()) {
    if (parsed.size() != 1) {
      return std::unexpected(
          refused_body("invalid length " + std::to_string(parsed.size()) + ", expected struct HotkeyBody with 1 element"));
    }
    command = &parsed[0];
  } else {
    return std::unexpected(refused_body("invalid type: " + std::string(parsed.type_name()) + ", expected struct HotkeyBody"));
  }
  if (!command->is_string()) {
    return std::unexpected(refused_body("invalid type: " + std::string(command->type_name()) + ", expected a string"));
  }
  return command->get<std::string>();
}

void add_ticket_routes(Router& router, const std::shared_ptr<const ServerState>& state) {
  // Each bound route keeps its own shared_ptr to the state, so the state lives at least as long as
  // the routes. The handlers are plain functions that get it by reference.
  auto bind = [state](HttpResponse (*handler)(const ServerState&, HttpRequest&)) {
    return [state, handler](HttpRequest& request) { return handler(*state, request); };
  };
  router.add("POST", "/orders/open", bind(handle_orders_open), BodyKind::Form);
  router.add("GET", "/ticket", bind(handle_ticket_page));
  router.add("POST", "/ticket/action", bind(handle_ticket_action), BodyKind::Form);
  router.add("POST", "/hotkey", bind(handle_hotkey), BodyKind::Json);
  router.add("POST", "/copy", bind(handle_copy), BodyKind::Form);
}

}  // namespace brelvix::app
