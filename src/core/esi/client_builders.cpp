#include "core/esi/client_builders.hpp"

#include <utility>

namespace brelvix::core {

TokenSource fixed_token_source(std::string token) {
  return [token = std::move(token)] { return token; };
}

std::expected<EsiClient, std::string> esi_client_public() {
  auto client = EsiClient::anonymous();
  if (!client) return std::unexpected(client.error().display_text());
  return std::move(*client);
}

}  // namespace brelvix::core
