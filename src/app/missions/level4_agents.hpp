// The Level 4 tab of the mission helper: the roster of every pilot's standing for level-4
// agents, and for each pilot who qualifies the agents it can take within a jump radius of
// where it is, each with a "Set destination" button. Filters come from the page's query; the
// tab never fails, every problem becomes text in it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "app/missions/level4_roster.hpp"
#include "app/readmodel/agent_lookups.hpp"
#include "app/readmodel/gate_graph.hpp"
#include "app/screens/screen_renderer.hpp"

namespace brelvix::app {

inline constexpr int32_t DEFAULT_AGENT_JUMPS = 10;
inline constexpr int32_t MAX_AGENT_JUMPS = 30;

// The trimmed text as a signed 32-bit integer held within 0..30; none when it isn't one.
std::optional<int32_t> parse_agent_jumps(std::string_view text);

// One `option`, selected when `value` equals `current`.
std::string render_agent_filter_options(std::string_view value, std::string_view current, std::string_view label);

struct AgentOffer {
  const Level4Agent* agent = nullptr;
  int32_t jumps = 0;
  domain::AgentAccess access;
};

// The offer when the agent's system lies within the radius of the pilot's origin and the
// pilot's standings let it take the agent.
std::optional<AgentOffer> offer_agent_to_pilot(const Level4Agent& agent, const QualifiedPilot& pilot,
                                               const std::unordered_map<int64_t, JumpDepths>& jump_maps,
                                               int32_t radius);

// Reads `jumps`, `security` ("high", "low", "all"), `division` and `char`.
std::string render_level4_agents(const QueryMap& query, const Level4PilotReader& read_pilot);

// The same with the pilots' own facts.
std::string render_level4_agents(const QueryMap& query);

// The facts of a signed-in pilot for the finder, from its snapshot.
std::expected<Level4PilotFacts, std::string> level4_pilot_facts(int64_t character_id);

}  // namespace brelvix::app
