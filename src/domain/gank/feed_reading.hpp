// What the gank watch reads of zKillboard's live feed: the feed's current number and, of each
// package (one whole killmail with zKillboard's figures), the gank, CONCORD kill and player
// fight it may be, each with its time in the one form every window compares. Pure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "domain/gank/records.hpp"

// Callers include <simdjson.h> to pass an element.
namespace simdjson::dom {
class element;
}

namespace brelvix::domain {

// The "sequence" of sequence.json; none unless it is a positive integer.
std::optional<int64_t> read_feed_sequence(const nlohmann::json& answer);

struct FeedPackage {
  std::optional<GankKill> gank;
  std::optional<Concorded> concorded;
  std::optional<Fight> fight;

  bool operator==(const FeedPackage&) const = default;
};

// A kill whose time doesn't read as an ESI time counts as none of them.
FeedPackage read_feed_package(const simdjson::dom::element& package);

// The killmail time as UTC "YYYY-MM-DDTHH:MM:SSZ", so that times compare as texts; false,
// leaving it alone, when it doesn't read.
bool gank_normalise_time(std::string& time);

}  // namespace brelvix::domain
