// The previews' settings as stored in the app database: read whole, and changed inside one
// read-change-write of the stored document, so that two changes at once never lose one.
#pragma once

#include <expected>
#include <functional>
#include <string>

#include "domain/previews/preview_settings.hpp"

namespace brelvix::app {

// The defaults when nothing readable is stored or the database fails.
domain::PreviewSettings load_preview_settings();

// Applies `change` to what is stored now (read as `load_preview_settings` reads) and stores
// the result; the error is the database's message.
std::expected<domain::PreviewSettings, std::string> update_preview_settings(
    const std::function<void(domain::PreviewSettings&)>& change);

}  // namespace brelvix::app
