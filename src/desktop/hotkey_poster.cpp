/*
 * Sends one command to the local dashboard and shows the "message" of its JSON answer. The request
 * blocks the calling thread, so it belongs on a thread that may wait.
 */
#include "desktop/hotkey_poster.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/server/session.hpp"
#include "base/text.hpp"
#include "core/http/http_client.hpp"
#include "core/toast.hpp"

namespace brelvix::desktop {

void post_hotkey_command(std::string_view command) {
  auto host = fmt::format("127.0.0.1:{}", app::dashboard_port());
  core::http::Request request;
  request.method = "POST";
  request.url = fmt::format("http://{}/hotkey", host);
  // The origin is built from the same host and port as the address, so the two always agree.
  request.headers = {{"Origin", "http://" + host},
                     {"X-Brelvix-Token", app::session_token()},
                     {"Content-Type", "application/json"}};
  // The command names need no JSON escaping; the body is the command as given.
  request.body = fmt::format("{{\"command\":\"{}\"}}", command);
  request.accept_gzip = false;
  request.timeouts = {std::chrono::milliseconds(500), std::chrono::milliseconds(0), std::chrono::seconds(8)};
  auto response = core::http::send(request);
  if (!response || !base::is_valid_utf8(response->body)) return;
  // With exceptions turned off, malformed JSON yields a discarded value, which is_object then
  // rejects.
  auto answer = nlohmann::json::parse(response->body, nullptr, false);
  if (!answer.is_object() || !answer.contains("message") || !answer["message"].is_string()) return;
  core::show_toast(HOTKEY_TOAST_TITLE, answer["message"].get<std::string>());
}

// Takes the string by value so the thread owns the text that post_hotkey_command only views.
void run_hotkey_command_thread(std::string command) { post_hotkey_command(command); }

}  // namespace brelvix::desktop
