// Paged GETs: ESI splits long lists into pages and names their count in X-Pages.
#pragma once

#include "base/form_encoding.hpp"

namespace brelvix::core {

// The pairs without any named exactly "page", the others in order.
base::QueryPairs remove_page_param(const base::QueryPairs& query);

}  // namespace brelvix::core
