// One ESI answer of any shape read as a pilot's contact list (for the marking and for the
// blues) and as an affiliation answer: nothing may throw, and no contact is both ours and
// the player's.
#include <cstddef>
#include <cstdint>
#include <set>

#include <nlohmann/json.hpp>

#include "app/gank/contact_marking.hpp"
#include "app/gank/gank_ranking.hpp"

using namespace brelvix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nlohmann::json answer = nlohmann::json::parse(data, data + size, nullptr, false);
  if (answer.is_discarded()) return 0;
  std::set<int64_t> applied = {1, 2, 3, 2112000001};
  app::PilotContacts contacts = app::classify_contacts(answer, applied);
  for (const auto& [id, standing] : contacts.ours) {
    if (contacts.others.contains(id) || !applied.contains(id) || standing > 0) __builtin_trap();
  }
  for (int64_t id : contacts.others) {
    if (id <= 0 || applied.contains(id)) __builtin_trap();
  }
  bool ok = true;
  std::set<int64_t> blue;
  app::collect_blue_contacts(answer, ok, blue);
  if (!ok) __builtin_trap();
  auto rows = app::read_affiliation_answer(answer);
  if (rows.has_value() != answer.is_array() || (rows && rows->size() != answer.size())) __builtin_trap();
  return 0;
}
