// Paged GETs: ESI splits long lists into pages and names their count in X-Pages.
#pragma once

#include <cstdint>
#include <optional>

#include "base/form_encoding.hpp"
#include "core/http/http_client.hpp"

namespace brelvix::core {

// The pairs without any named exactly "page", the others in order.
base::QueryPairs remove_page_param(const base::QueryPairs& query);

// The page count an answer's X-Pages names; none when it doesn't read.
std::optional<int64_t> esi_page_count(const http::Headers& headers);

}  // namespace brelvix::core
