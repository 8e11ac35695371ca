/*
 * Trades the code from a login redirect for tokens and stores the pilot they belong to. The form
 * goes to the SSO token endpoint, a 2xx answer is parsed into a pilot, and that pilot goes into a
 * freshly loaded store, which is then saved. A step that fails returns its message at once, so a
 * name comes back only when the save has succeeded.
 */
#include "core/pilots/code_exchange.hpp"

#include <algorithm>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/config.hpp"
#include "core/pilots/character_store.hpp"
#include "core/pilots/sso_token_endpoint.hpp"
#include "core/pilots/token_response.hpp"

namespace brelvix::core {
namespace {

constexpr std::pair<long, std::string_view> REASON_PHRASES[] = {
    {400, "Bad Request"},           {401, "Unauthorized"},        {403, "Forbidden"},
    {404, "Not Found"},             {405, "Method Not Allowed"},  {408, "Request Timeout"},
    {409, "Conflict"},              {410, "Gone"},                {415, "Unsupported Media Type"},
    {422, "Unprocessable Entity"},  {429, "Too Many Requests"},
    {500, "Internal Server Error"}, {501, "Not Implemented"},     {502, "Bad Gateway"},
    {503, "Service Unavailable"},   {504, "Gateway Timeout"},     {300, "Multiple Choices"},
    {301, "Moved Permanently"},     {302, "Found"},               {303, "See Other"},
    {304, "Not Modified"},          {307, "Temporary Redirect"},  {308, "Permanent Redirect"},
};

}  // namespace

// A status outside the table gives the bare number: 404 becomes "404 Not Found", while 418 stays
// "418".
std::string status_with_reason(long status) {
  auto found = std::ranges::find(REASON_PHRASES, status, &std::pair<long, std::string_view>::first);
  if (found == std::end(REASON_PHRASES)) return std::to_string(status);
  return fmt::format("{} {}", status, found->second);
}

std::expected<std::string, std::string> exchange_login_code(std::string_view code, std::string_view code_verifier,
                                                            std::string_view account) {
  std::string client_id = config_read()->client_id;
  // The SSO hashes code_verifier and compares it with the challenge sent in the authorisation
  // address, so it must be the verifier of the same attempt.
  auto response = post_sso_token_form(base::form_urlencode({{"grant_type", "authorization_code"},
                                                          {"code", std::string(code)},
                                                          {"client_id", client_id},
                                                          {"code_verifier", std::string(code_verifier)}}));
  if (!response) return std::unexpected("EVE SSO unreachable: " + response.error());
  if (response->status < 200 || response->status > 299) {
    return std::unexpected(fmt::format("EVE SSO rejected the login ({}).", status_with_reason(response->status)));
  }
  nlohmann::json answer;
  try {
    answer = nlohmann::json::parse(response->body);
  } catch (const nlohmann::json::exception& e) {
    return std::unexpected(std::string(e.what()));
  }
  auto pilot = parse_token_response(answer);
  if (!pilot) return std::unexpected(pilot.error().message);
  // An empty account lets upsert keep the label a stored pilot already has.
  pilot->account = std::string(account);

  // Loaded after the network answer, so the wait for it doesn't age this copy.
  auto store = load_character_store();
  if (!store) return std::unexpected(store.error().display_text());
  auto listed = store->list();
  // Asked before the upsert, so it is about the pilots already stored. When one of them is main, a
  // new sign-in doesn't take that place.
  bool has_main = std::ranges::any_of(listed, &Character::main);
  store->upsert(*pilot);
  if (!has_main) store->set_main(pilot->character_id);
  if (auto saved = store->save(); !saved) return std::unexpected(saved.error().display_text());
  return pilot->name;
}

}  // namespace brelvix::core
