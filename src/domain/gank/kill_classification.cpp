/*
 * Decides from a killmail and zKillboard's labels whether a kill is a gank, a player fight or a
 * CONCORD kill, and builds the matching record. Facts are first collected from the JSON objects,
 * and the tests and parsers then work from those. Templates over JsonAccess apply the same rules
 * to nlohmann and simdjson input; the public overloads choose the reader. Figures and killmail
 * stay separate facts, so that a list entry can be joined with a killmail from another document.
 */
#include "domain/gank/kill_classification.hpp"

#include <cmath>
#include <string_view>

#include <nlohmann/json.hpp>

#include "domain/json_access.hpp"

namespace brelvix::domain {
namespace {

using nlohmann::json;
using Element = simdjson::dom::element;

// Inclusive: a status of exactly -5.0 counts, -4.9 does not.
constexpr double GANKER_SECURITY_STATUS = -5.0;
constexpr double LONGEST_RETRY_AFTER = 86400;

// Every reading below walks each object once and assigns every member it meets, so of a key
// named twice the last counts, whichever JSON reader met it.

// An attacker or the victim; 0 where an id is missing or no integer.
struct PartyFacts {
  int64_t character_id = 0;
  int64_t corporation_id = 0;
  int64_t alliance_id = 0;
  // Optional, so that a missing status stays distinct from a real 0.0.
  std::optional<double> security_status;

  bool names_a_pilot() const { return character_id > 0; }
};

template <class Value>
PartyFacts party_facts(const Value& party) {
  using Access = JsonAccess<Value>;
  // The last value wins even when it is unreadable: a character_id of 5 followed by one that is no
  // integer leaves 0.
  PartyFacts facts;
  Access::each_member(party, [&facts](std::string_view key, const Value& value) {
    if (key == "character_id") {
      facts.character_id = Access::integer(value).value_or(0);
    } else if (key == "corporation_id") {
      facts.corporation_id = Access::integer(value).value_or(0);
    } else if (key == "alliance_id") {
      facts.alliance_id = Access::integer(value).value_or(0);
    } else if (key == "security_status") {
      facts.security_status = Access::number(value);
    }
  });
  return facts;
}

// zKillboard's figures, the entry's "zkb" object.
template <class Value>
struct ZkbFacts {
  JsonKept<Value> labels;
  double total_value = 0;

  // Compares whole labels exactly; without a list of labels the answer is false.
  bool has_label(std::string_view label) const {
    bool found = false;
    if (const Value* list = labels.get()) {
      JsonAccess<Value>::each_element(*list, [&](const Value& element) {
        if (JsonAccess<Value>::text(element) == label) found = true;
      });
    }
    return found;
  }
};

template <class Value>
ZkbFacts<Value> zkb_facts(const Value* zkb) {
  using Access = JsonAccess<Value>;
  ZkbFacts<Value> facts;
  // Without figures there are no labels and the value is 0, so the kill can be neither gank nor
  // fight.
  if (!zkb) return facts;
  Access::each_member(*zkb, [&facts](std::string_view key, const Value& value) {
    if (key == "labels") facts.labels.keep(value);
    if (key == "totalValue") facts.total_value = Access::number(value).value_or(0);
  });
  return facts;
}

// What the classification reads of the ESI killmail.
template <class Value>
struct KillmailFacts {
  int64_t killmail_id = 0;
  // A view into the JSON's text, not a copy, so the facts must not outlive the document. The
  // parsers copy it into the record's own string.
  std::optional<std::string_view> time;
  int64_t system_id = 0;
  JsonKept<Value> attackers;
  JsonKept<Value> victim;
};

template <class Value>
KillmailFacts<Value> killmail_facts(const Value& killmail) {
  using Access = JsonAccess<Value>;
  KillmailFacts<Value> facts;
  Access::each_member(killmail, [&facts](std::string_view key, const Value& value) {
    if (key == "killmail_id") {
      facts.killmail_id = Access::integer(value).value_or(0);
    } else if (key == "killmail_time") {
      facts.time = Access::text(value);
    } else if (key == "solar_system_id") {
      facts.system_id = Access::integer(value).value_or(0);
    } else if (key == "attackers") {
      facts.attackers.keep(value);
    } else if (key == "victim") {
      facts.victim.keep(value);
    }
  });
  return facts;
}

template <class Value>
struct EntryFacts {
  ZkbFacts<Value> zkb;
  KillmailFacts<Value> killmail;
};

// zKillboard wraps the ESI killmail in "esi"; older answers are the killmail itself.
template <class Value>
EntryFacts<Value> entry_facts(const Value& entry) {
  JsonKept<Value> zkb;
  JsonKept<Value> esi;
  JsonAccess<Value>::each_member(entry, [&](std::string_view key, const Value& value) {
    if (key == "zkb") zkb.keep(value);
    if (key == "esi") esi.keep(value);
  });
  // An "esi" that is missing or no object means the killmail's fields are looked for in the entry
  // itself. The figures come from the outer entry in both cases.
  const Value* killmail = esi.get() && esi.get()->is_object() ? esi.get() : &entry;
  return {zkb_facts(zkb.get()), killmail_facts(*killmail)};
}

template <class Value>
std::vector<Attacker> pilots_of(const Value& attackers) {
  // Attackers without a positive character id, such as NPCs, are left out, so the result can be
  // empty although the killmail lists attackers.
  std::vector<Attacker> pilots;
  JsonAccess<Value>::each_element(attackers, [&pilots](const Value& attacker) {
    PartyFacts facts = party_facts(attacker);
    if (facts.names_a_pilot()) pilots.push_back({facts.character_id, facts.corporation_id, facts.alliance_id});
  });
  return pilots;
}

// True when some attacker's facts pass the test; false without an attackers array.
template <class Value, class Test>
bool any_attacker(const KillmailFacts<Value>& killmail, Test test) {
  bool found = false;
  if (const Value* attackers = killmail.attackers.get()) {
    JsonAccess<Value>::each_element(*attackers, [&](const Value& attacker) {
      // The callback can't end the walk, so `found` at least spares the remaining attackers the
      // reading and the test.
      if (!found && test(party_facts(attacker))) found = true;
    });
  }
  return found;
}

// An attacker without a pilot never counts, however low its security status.
template <class Value>
bool has_ganker_pilot(const KillmailFacts<Value>& killmail) {
  return any_attacker(killmail, [](const PartyFacts& attacker) {
    return attacker.names_a_pilot() && attacker.security_status && *attacker.security_status <= GANKER_SECURITY_STATUS;
  });
}

// zKillboard's figures and the killmail may come from different readers (a list entry joined
// with the killmail ESI gave).
template <class Zkb, class Killmail>
bool is_gank(const ZkbFacts<Zkb>& zkb, const KillmailFacts<Killmail>& killmail) {
  // "ganked" is enough by itself. Otherwise both conditions are needed: with "loc:highsec", pilots
  // at -4.9 and -5.0 make a gank through the second one, while the same pilots without that label
  // do not.
  if (zkb.has_label("ganked")) return true;
  return zkb.has_label("loc:highsec") && has_ganker_pilot(killmail);
}

template <class Zkb, class Killmail>
std::optional<GankKill> parse_kill(const ZkbFacts<Zkb>& zkb, const KillmailFacts<Killmail>& killmail) {
  // Reads any kill without asking whether it is a gank, which parse_fight relies on. A missing or
  // non-integer id arrives as 0 and ends here, whereas a missing system or attackers list still
  // gives a record, with 0 or an empty list.
  if (!killmail.time || killmail.killmail_id == 0) return std::nullopt;
  GankKill kill{killmail.killmail_id, std::string(*killmail.time), killmail.system_id, zkb.total_value, {}};
  if (const Killmail* attackers = killmail.attackers.get()) kill.attackers = pilots_of(*attackers);
  return kill;
}

template <class Value>
std::optional<Fight> parse_fight(const EntryFacts<Value>& entry) {
  // The gank test keeps the two apart: a kill labelled "pvp" that is also a gank gives no fight.
  if (!entry.zkb.has_label("pvp") || is_gank(entry.zkb, entry.killmail)) return std::nullopt;
  auto kill = parse_kill(entry.zkb, entry.killmail);
  // pilots_of has already dropped attackers without a pilot, so a kill made by NPCs alone is no
  // fight.
  if (!kill || kill->attackers.empty()) return std::nullopt;
  Fight fight{kill->killmail_id, std::move(kill->time), kill->system_id, {}};
  for (const Attacker& attacker : kill->attackers) fight.attackers.push_back(attacker.character_id);
  return fight;
}

template <class Value>
std::optional<Concorded> parse_concorded(const KillmailFacts<Value>& killmail) {
  // Goes by the attackers' corporation and reads no labels, so the same killmail may also be a
  // gank or a fight. The attacker needs no character id here, unlike in has_ganker_pilot.
  bool concord = any_attacker(
      killmail, [](const PartyFacts& attacker) { return attacker.corporation_id == CONCORD_CORPORATION_ID; });
  const Value* victim_value = killmail.victim.get();
  if (!concord || !victim_value || !killmail.time || killmail.killmail_id == 0) return std::nullopt;
  // A drone or structure victim has no pilot, so CONCORD punished nobody.
  PartyFacts victim = party_facts(*victim_value);
  if (victim.character_id == 0) return std::nullopt;
  return Concorded{killmail.killmail_id, std::string(*killmail.time), killmail.system_id,
                   victim.character_id,  victim.corporation_id,        victim.alliance_id};
}

}  // namespace

std::vector<Attacker> gank_parse_attackers(const json& attackers) { return pilots_of(attackers); }

std::optional<GankKill> gank_parse_kill(const json& entry) {
  auto facts = entry_facts(entry);
  return parse_kill(facts.zkb, facts.killmail);
}

std::optional<GankKill> gank_parse_kill(const Element& entry) {
  auto facts = entry_facts(entry);
  return parse_kill(facts.zkb, facts.killmail);
}

bool gank_is_gank(const json& entry) {
  auto facts = entry_facts(entry);
  return is_gank(facts.zkb, facts.killmail);
}

bool gank_is_gank(const Element& entry) {
  auto facts = entry_facts(entry);
  return is_gank(facts.zkb, facts.killmail);
}

std::optional<Fight> gank_parse_fight(const json& entry) { return parse_fight(entry_facts(entry)); }

std::optional<Fight> gank_parse_fight(const Element& entry) { return parse_fight(entry_facts(entry)); }

std::optional<Concorded> gank_parse_concorded(const json& entry) { return parse_concorded(entry_facts(entry).killmail); }

std::optional<Concorded> gank_parse_concorded(const Element& entry) {
  return parse_concorded(entry_facts(entry).killmail);
}

// A first test on labels alone, for list entries whose attackers aren't known yet. It is looser
// than is_gank but misses none of its ganks, as is_gank demands one of these same two labels.
bool gank_may_be_gank(const json& entry) {
  auto facts = entry_facts(entry);
  return facts.zkb.has_label("ganked") || facts.zkb.has_label("loc:highsec");
}

std::optional<GankKill> gank_parse_joined_gank(const json& entry, const Element& killmail) {
  JsonKept<json> zkb;
  JsonAccess<json>::each_member(entry, [&zkb](std::string_view key, const json& value) {
    if (key == "zkb") zkb.keep(value);
  });
  ZkbFacts<json> figures = zkb_facts(zkb.get());
  // The labels and value come from the list entry whichever killmail is read. This is the full
  // test, so an entry that passed gank_may_be_gank on "loc:highsec" alone is dropped here if no
  // attacker qualifies. The parameter is generic because the facts may come from either reader.
  auto gank_of = [&figures](const auto& facts) { return is_gank(figures, facts) ? parse_kill(figures, facts) : std::nullopt; };
  // An "esi" that is no object leaves the entry read as its own killmail.
  if (!killmail.is_object()) return gank_of(killmail_facts(entry));
  return gank_of(killmail_facts(killmail));
}

// Doubles the previous wait up to `cap`, starting from `base` when there was none. With base 5 and
// cap 60 the waits run 5, 10, 20, 40, 60.
double gank_next_backoff(double previous, double base, double cap,
                         std::optional<double> retry_after) {
  double next = previous > 0 ? std::min(previous * 2, cap) : base;
  // A usable retry_after can only lengthen the wait, and it may go beyond `cap`, up to
  // LONGEST_RETRY_AFTER: with 20 due next and 300 asked for, the result is 300. Zero, negative and
  // non-finite values are ignored.
  if (retry_after && std::isfinite(*retry_after) && *retry_after > 0) {
    next = std::max(next, std::min(*retry_after, LONGEST_RETRY_AFTER));
  }
  return next;
}

}  // namespace brelvix::domain
