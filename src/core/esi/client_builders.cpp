/*
 * Builds ESI clients that differ in where their token comes from: one fetched up front, one
 * fetched again at each call of the source, or none. Failures come back as display text.
 */
#include "core/esi/client_builders.hpp"

#include <utility>

#include "core/pilots/token_refresh.hpp"

namespace brelvix::core {
namespace {

std::expected<EsiClient, std::string> client_or_text(std::optional<TokenSource> source) {
  auto client = EsiClient::create(std::move(source));
  if (!client) return std::unexpected(client.error().display_text());
  return std::move(*client);
}

}  // namespace

TokenSource fixed_token_source(std::string token) {
  // The closure owns the token and returns a copy, so it can be called repeatedly.
  return [token = std::move(token)] { return token; };
}

std::string live_token_source_call(int64_t character_id) {
  // The request then goes out with an empty token and ESI's refusal is its error.
  return fresh_access_token(character_id).value_or(std::string());
}

TokenSource live_token_source(int64_t character_id) {
  return [character_id] { return live_token_source_call(character_id); };
}

std::expected<EsiClient, std::string> esi_client_for_character(int64_t character_id) {
  // A token failure surfaces here, before any client exists; the live variant instead builds its
  // client without asking for a token.
  auto token = fresh_access_token(character_id);
  if (!token) return std::unexpected(token.error().message);
  return client_or_text(fixed_token_source(std::move(*token)));
}

std::expected<EsiClient, std::string> esi_client_for_pilot(const Character& pilot) {
  // Checked first, so a pilot who must sign in again costs no token fetch.
  if (pilot.needs_relogin) return std::unexpected(relogin_sentence(pilot.name));
  return esi_client_for_character(pilot.character_id);
}

std::expected<EsiClient, std::string> esi_client_for_character_live(int64_t character_id) {
  return client_or_text(live_token_source(character_id));
}

std::expected<EsiClient, std::string> esi_client_public() { return client_or_text(std::nullopt); }

}  // namespace brelvix::core
