// The PI settings forms' services: a stored `pi` document (the first line) and a form body (the
// rest) in, the new document or the refusal's note out. Whatever they get, a change is an
// object the settings reader takes, the systems it writes a list of texts, and a refusal says why.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/pi/pi_actions.hpp"
#include "domain/pi/pi_settings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace brelvix;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  size_t line = text.find('\n');
  nlohmann::json stored = nlohmann::json::parse(text.substr(0, line), nullptr, false);
  if (stored.is_discarded()) stored = nullptr;
  const app::FormPairs form = app::read_form_pairs(line == std::string_view::npos ? "" : text.substr(line + 1));
  for (const app::PiFormService& service :
       {app::PiFormService(app::change_pi_settings), app::PiFormService(app::change_pi_systems),
        app::PiFormService(app::change_pi_terms), app::PiFormService(app::change_pi_planet_tax)}) {
    auto change = service(form, stored);
    if (!change) {
      if (change.error().empty()) __builtin_trap();
      continue;
    }
    if (!change->document.is_object() || change->note.empty()) __builtin_trap();
    // A list the service wrote holds non-empty texts; one it left alone is the stored one,
    // whatever that holds (the settings reader skips its blanks).
    auto systems = change->document.find("systems");
    const bool kept = systems != change->document.end() && stored.is_object() && stored.contains("systems") &&
                      stored.at("systems") == *systems;
    if (systems != change->document.end() && !kept) {
      if (!systems->is_array()) __builtin_trap();
      for (const auto& system : *systems) {
        if (!system.is_string() || system.get_ref<const std::string&>().empty()) __builtin_trap();
      }
    }
    (void)domain::pi_settings_from_json(change->document);
    (void)change->document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  return 0;
}
