// The product site's `app.json`: fetched once a day into the `site_config` preference with
// the support character's name confirmed by ESI, and read back for the shell, the donation
// and the community button.
#pragma once

#include <optional>
#include <string>

#include "domain/support/site_config.hpp"

namespace brelvix::app {

inline constexpr uint64_t MAX_SITE_CONFIG_BYTES = 65536;

// BRELVIX_SITE_URL when set (even empty), else the built-in address; trimmed, trailing "/"
// removed, none when empty or not a trusted origin.
std::optional<std::string> site_url();

// The daily job; problems are only logged.
void run_site_check();

// The stored configuration; its support character only when ESI confirmed the name.
domain::SiteConfig load_site_config();

// The support character's name for the shell, when there is one to show.
std::optional<std::string> support_name();

// The "Join the Brelvix Discord" button, or the empty text.
std::string render_community_link();

}  // namespace brelvix::app
