/*
 * Compares the ranked list with the contacts already applied and works out what to add, change and
 * remove. The player's own contacts are filtered out first and the rest is cut to the room left,
 * so it is the lowest ranked that are skipped.
 */
#include "domain/gank/contact_plan.hpp"

#include <algorithm>

namespace brelvix::domain {
namespace {

uint64_t room_for_marks(size_t other_contacts) {
  // With 700 other contacts 324 are free and 224 may be marked; with 600 the 324 left after the
  // reserve are capped at 300. Stopping at 0 keeps an overfull list from turning into a huge
  // unsigned room.
  int64_t free = std::max<int64_t>(CONTACT_LIST_SIZE - static_cast<int64_t>(other_contacts), 0);
  int64_t room = std::max<int64_t>(free - CONTACTS_KEPT_FREE, 0);
  return static_cast<uint64_t>(std::min(room, MOST_MARKED_CONTACTS));
}

}  // namespace

int32_t ganker_standing(const GankerEntry& entry) { return entry.ganks < 2 ? -5 : -10; }

ContactPlan gank_plan_contacts(std::span<const GankerEntry> ranked,
                               const std::set<int64_t>& applied,
                               const std::set<int64_t>& other_contacts,
                               const std::map<int64_t, int32_t>& applied_standings) {
  std::vector<const GankerEntry*> wanted;
  for (const GankerEntry& entry : ranked) {
    if (!other_contacts.contains(entry.id)) wanted.push_back(&entry);
  }
  uint64_t room = room_for_marks(other_contacts.size());
  ContactPlan plan;
  if (wanted.size() > room) {
    plan.skipped = wanted.size() - room;
    wanted.resize(room);
  }

  std::set<int64_t> taken;
  for (const GankerEntry* entry : wanted) {
    taken.insert(entry->id);
    ContactChange mark{static_cast<uint64_t>(entry->id), ganker_standing(*entry)};
    auto current = applied_standings.find(entry->id);
    // A contact added earlier that the player has since deleted is added again.
    if (applied.contains(entry->id) && current != applied_standings.end()) {
      if (current->second != mark.standing) plan.change.push_back(mark);
    } else {
      plan.add.push_back(mark);
    }
  }
  // An applied contact that fell below the cut is not in `taken`, so it is removed as well.
  for (int64_t id : applied) {
    if (!taken.contains(id)) plan.remove.push_back(id);
  }
  return plan;
}

}  // namespace brelvix::domain
