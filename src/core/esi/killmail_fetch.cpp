/*
 * Checks the id and hash, tries the kept body and otherwise asks ESI, parsing either text with the
 * same reader. Text and parser live together in Reader because the returned element depends on
 * them after read returns. An answer is kept only once it has parsed as an object.
 */
#include "core/esi/killmail_fetch.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "core/json_dom_reader.hpp"

namespace brelvix::core {
namespace {

constexpr size_t KILLMAIL_HASH_LENGTH = 40;

bool is_object(const simdjson::dom::element& element) {
  return element.type() == simdjson::dom::element_type::OBJECT;
}

}  // namespace

struct KillmailFetch::Reader {
  JsonDomReader json;
  // The body the last element points into when it came from ESI.
  std::string fetched;
};

bool is_killmail_hash(std::string_view hash) {
  // Upper-case digits are refused too, so a hash has one spelling and its killmail one key.
  return hash.size() == KILLMAIL_HASH_LENGTH &&
         std::ranges::all_of(hash, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string killmail_path(int64_t killmail_id, std::string_view hash) {
  return fmt::format("/killmails/{}/{}", killmail_id, hash);
}

KillmailFetch::KillmailFetch(const StaticCacheDb& cache, const EsiClient& client)
    : client_(client), reader_(std::make_unique<Reader>()) {
  if (auto rows = StaticRows::open(cache)) rows_.emplace(std::move(*rows));
}

// Defaulted here, where Reader is a complete type that unique_ptr can delete.
KillmailFetch::~KillmailFetch() = default;

std::expected<simdjson::dom::element, KillmailError> KillmailFetch::read(int64_t killmail_id, std::string_view hash) {
  if (killmail_id < 1 || !is_killmail_hash(hash)) {
    return std::unexpected(KillmailError{true, fmt::format("killmail {} has no usable hash", killmail_id)});
  }
  std::string path = killmail_path(killmail_id, hash);
  if (rows_) {
    // A kept body that no longer reads is asked for again.
    if (std::optional<std::string> kept = rows_->find(path)) {
      // Moved into the member because `kept` ends with this block, while the element goes on to
      // the caller.
      reader_->fetched = std::move(*kept);
      auto element = reader_->json.parse(reader_->fetched);
      if (element && is_object(*element)) return *element;
    }
  }
  reader_->fetched.clear();
  auto answered = client_.visit_page_bodies(
      path, {},
      [this](const EsiPageBody& page) {
        reader_->fetched.assign(page.body);
        // False says "no list", which stops the walk after this body whatever X-Pages names.
        return false;
      },
      EsiMemoryCache::Skip);
  if (!answered) {
    return std::unexpected(KillmailError{false, answered.error().display_text(), answered.error().esi_down});
  }
  auto element = reader_->json.parse(reader_->fetched);
  if (!element) return std::unexpected(KillmailError{false, fmt::format("killmail {}: {}", killmail_id, element.error())});
  // Tested before the put below, so an answer of another JSON kind isn't stored under the path for
  // good.
  if (!is_object(*element)) {
    return std::unexpected(KillmailError{false, fmt::format("killmail {}: the answer is no killmail", killmail_id)});
  }
  // One that can't be kept is asked for again next time; this caller still has it.
  if (rows_) (void)rows_->put(path, reader_->fetched);
  return *element;
}

}  // namespace brelvix::core
