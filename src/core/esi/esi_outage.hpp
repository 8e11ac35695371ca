// ESI's outage pause. A call that got no answer on its last attempt, or 502 or 503 on every
// attempt, finds ESI down (its daily downtime, an outage): for a short while every call fails at
// once with one sentence, sending and sleeping nothing, so that a page of many reads answers in
// seconds and a dashboard of several pilots doesn't spend ESI's error limit on a server that is
// down. The first call after the wait asks ESI again, alone; any answer ends the pause. Kept per
// base address, in memory for the process; EsiClient is its only caller.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace brelvix::core {

// Long enough that a page's reads and the jobs of every pilot meet one wait, short enough that
// the pages fill in again within a minute of ESI's return.
inline constexpr std::chrono::seconds ESI_OUTAGE_PAUSE{30};

// How every sentence of the pause begins, so that a kept one can be told in a longer text.
inline constexpr std::string_view ESI_DOWN_OPENING = "ESI can't be reached right now and ";

// The sentence a call fails with while ESI is down, none when it may be sent. A call let through
// after the wait is the one that asks ESI again; the others are refused until it ends.
std::optional<std::string> esi_outage_refusal(std::string_view base_url);

// The sentence ESI's calls fail with right now, none while ESI counts as up; it changes
// nothing. For pages that show what background work read, to say why it is missing.
std::optional<std::string> esi_outage_sentence(std::string_view base_url);

// The call got an answer: the pause, if any, ends.
void esi_outage_answered(std::string_view base_url);

// The call found ESI down: the pause starts, or starts again keeping the first failure's
// reason. Returns the sentence the call fails with.
std::string esi_outage_down(std::string_view base_url, std::string reason);

// Forgets every pause, as a new process starts without one.
void esi_outage_forget();

}  // namespace brelvix::core
