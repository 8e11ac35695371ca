/*
 * Keeps the previews' settings under one key, parsed on reading and serialized on writing. An
 * update parses the current document inside the store's own callback, so the change applies to the
 * latest values.
 */
#include "app/previews/preview_settings_store.hpp"

#include "core/settings.hpp"

namespace brelvix::app {

domain::PreviewSettings load_preview_settings() {
  return domain::parse_preview_settings(core::pref_get(domain::PREVIEW_SETTINGS_KEY));
}

std::expected<domain::PreviewSettings, std::string> update_preview_settings(
    const std::function<void(domain::PreviewSettings&)>& change) {
  domain::PreviewSettings changed;
  auto stored = core::pref_update(domain::PREVIEW_SETTINGS_KEY, [&](const core::Json& current) {
    changed = domain::parse_preview_settings(current);
    change(changed);
    return std::expected<core::Json, std::string>(domain::serialize_preview_settings(changed));
  });
  // A failed write returns the error, never the changed settings.
  if (!stored) return std::unexpected(stored.error());
  return changed;
}

}  // namespace brelvix::app
