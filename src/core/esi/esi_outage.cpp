/*
 * Keeps one pause per base address in a process-wide table, and every function here takes the
 * table's one lock for its whole run. An entry's presence means ESI counts as down, and passing
 * its deadline doesn't remove it. A call asks esi_outage_refusal first and afterwards reports
 * either an answer, which erases the entry, or a failure, which moves the deadline on.
 */
#include "core/esi/esi_outage.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

#include <fmt/format.h>

#include "base/clock.hpp"

namespace brelvix::core {
namespace {

struct Outage {
  std::chrono::steady_clock::time_point until;
  std::string reason;
  // The call let through after the wait is still on its way.
  bool asking = false;
};

struct Outages {
  std::mutex lock;
  // The transparent std::less<> lets find take a string_view without building a string.
  std::map<std::string, Outage, std::less<>> by_base;
};

Outages& outages() {
  static Outages table;
  return table;
}

std::string waiting_sentence(const Outage& outage, std::chrono::steady_clock::time_point now) {
  double left = std::chrono::duration<double>(outage.until - now).count();
  return fmt::format("{}will be asked again in {:.0f} s ({}).", ESI_DOWN_OPENING, std::max(1.0, std::ceil(left)),
                     outage.reason);
}

std::string asking_sentence(const Outage& outage) {
  return fmt::format("{}is being asked again ({}).", ESI_DOWN_OPENING, outage.reason);
}

}  // namespace

std::optional<std::string> esi_outage_refusal(std::string_view base_url) {
  Outages& table = outages();
  std::lock_guard hold(table.lock);
  auto found = table.by_base.find(base_url);
  if (found == table.by_base.end()) return std::nullopt;
  Outage& outage = found->second;
  if (outage.asking) return asking_sentence(outage);
  auto now = base::clock().monotonic_now();
  if (now < outage.until) return waiting_sentence(outage, now);
  // Set under the lock that saw the wait end, so one caller gets through. Until that caller
  // reports an answer or a failure, the others are refused.
  outage.asking = true;
  return std::nullopt;
}

std::optional<std::string> esi_outage_sentence(std::string_view base_url) {
  Outages& table = outages();
  std::lock_guard hold(table.lock);
  auto found = table.by_base.find(base_url);
  if (found == table.by_base.end()) return std::nullopt;
  auto now = base::clock().monotonic_now();
  // Past the wait the next call asks again.
  if (found->second.asking || now >= found->second.until) return asking_sentence(found->second);
  return waiting_sentence(found->second, now);
}

void esi_outage_answered(std::string_view base_url) {
  Outages& table = outages();
  std::lock_guard hold(table.lock);
  if (auto found = table.by_base.find(base_url); found != table.by_base.end()) table.by_base.erase(found);
}

std::string esi_outage_down(std::string_view base_url, std::string reason) {
  Outages& table = outages();
  std::lock_guard hold(table.lock);
  auto now = base::clock().monotonic_now();
  // try_emplace leaves an existing entry as it is, which keeps the first reason. The deadline and
  // the flag are therefore set below for new and old entries alike.
  Outage& outage = table.by_base.try_emplace(std::string(base_url), Outage{now, std::move(reason), false}).first->second;
  outage.until = now + ESI_OUTAGE_PAUSE;
  outage.asking = false;
  return waiting_sentence(outage, now);
}

void esi_outage_forget() {
  Outages& table = outages();
  std::lock_guard hold(table.lock);
  table.by_base.clear();
}

}  // namespace brelvix::core
