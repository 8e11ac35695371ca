// The system panel's signature forms: a scanner paste, setting or clearing one signature's
// wormhole code (which the links tied to it take), and removing the signatures the latest
// paste left out. Each answers the message the map shows, or the failure's text.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "app/live/chain_sources.hpp"

namespace brelvix::app {

struct SignaturesForm {
  int64_t system = 0;
  std::string text;
  // "code", "remove_missing", or anything else for a paste.
  std::string action;
  std::string sig_id;
  // As typed; empty clears the code.
  std::string code;
};

std::expected<std::string, std::string> dispatch_signature_form(const ChainSources& sources,
                                                                const SignaturesForm& form);

std::expected<std::string, std::string> set_signature_code(const ChainSources& sources, int64_t system_id,
                                                           std::string_view sig_id, std::string_view code_text);

std::expected<std::string, std::string> remove_missing_signatures(const ChainSources& sources, int64_t system_id);

}  // namespace brelvix::app
