/*
 * Decodes an in-game notification by matching its type name and its text against fixed tables. The
 * type name, stripped of trailing digits, goes through an exact lookup for the title, with
 * splitting at capitals as the fallback, and through a prefix lookup for the kind. The text is cut
 * once into top-level key and value pairs, which are views into the caller's text, and the
 * reference and amount tables are then searched for in them. Table order, not the order of lines,
 * decides which label or amount wins.
 */
#include "domain/gank/notification_decoder.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "base/text.hpp"
#include "base/unicode.hpp"

namespace brelvix::domain {

using base::decode_utf8;
using base::encode_utf8;
using base::is_uppercase_letter;
using base::is_lowercase_letter;
using base::to_lowercase;
namespace {

// One row of a lookup table. The key is a whole type name in TITLES, a prefix in KINDS and a text
// field's name in REFERENCES.
struct Label {
  std::string_view key;
  std::string_view text;
};

// Compared with the type name after its trailing digits are gone, so a key that ends in a digit
// would never match.
constexpr Label TITLES[] = {
    {"MissionOfferExpirationMsg", "Mission offer expired"},
    {"MissionTimeoutMsg", "Mission timed out"},
    {"MissionCanceledTriglavian", "Mission cancelled"},
    {"StoryLineMissionAvailableMsg", "Storyline mission available"},
    {"ResearchMissionAvailableMsg", "Research mission available"},
    {"AgentRetiredTrigravian", "Agent retired"},
    {"SkillTrainingComplete", "Skill training complete"},
    {"SkillEmptyQueue", "Skill queue empty"},
    {"SkillInjectorsAvailable", "Skill injectors available"},
    {"KillReportVictim", "You lost a ship"},
    {"KillReportFinalBlow", "You got a final blow"},
    {"KillRightAvailable", "Kill right available"},
    {"KillRightEarned", "Kill right earned"},
    {"InsurancePayoutMsg", "Insurance paid out"},
    {"InsuranceIssuedMsg", "Insurance issued"},
    {"InsuranceExpirationMsg", "Insurance expired"},
    {"BountyClaimMsg", "Bounty claimed"},
    {"BountyPlacedChar", "Bounty placed on you"},
    {"BountyYourBountyClaimed", "Your bounty was claimed"},
    {"ContractRegionChangedToPochven", "Contract moved to Pochven"},
    {"CorpAppNewMsg", "New corporation application"},
    {"CorpAppAcceptMsg", "Corporation application accepted"},
    {"CorpAppRejectMsg", "Corporation application rejected"},
    {"CharAppAcceptMsg", "Your application was accepted"},
    {"CharLeftCorpMsg", "A member left the corporation"},
    {"CorpNewCEOMsg", "New corporation CEO"},
    {"CorpTaxChangeMsg", "Corporation tax changed"},
    {"WarDeclared", "War declared"},
    {"WarInherited", "War inherited"},
    {"WarRetractedByConcord", "War retracted by CONCORD"},
    {"StructureUnderAttack", "Structure under attack"},
    {"StructureLostShields", "Structure lost shields"},
    {"StructureLostArmor", "Structure lost armor"},
    {"StructureDestroyed", "Structure destroyed"},
    {"StructureFuelAlert", "Structure low on fuel"},
    {"TowerAlertMsg", "Control tower under attack"},
    {"MoonminingExtractionFinished", "Moon extraction finished"},
    {"ContactAdd", "Added as a contact"},
    {"ContactEdit", "Contact standing changed"},
    {"FacWarLPPayoutKill", "Faction warfare LP for a kill"},
    {"NPCStandingsLost", "NPC standings lost"},
    {"NPCStandingsGained", "NPC standings gained"},
    {"CloneActivationMsg", "Clone activated"},
    {"JumpCloneDeletedMsg", "Jump clone deleted"},
    {"GameTimeAdded", "Game time added"},
    {"GameTimeReceived", "Game time received"},
};

// Tried in order: the first prefix of the type name decides.
constexpr Label KINDS[] = {
    {"Mission", "Missions"},       {"StoryLine", "Missions"},    {"Research", "Missions"},
    {"Agent", "Missions"},         {"Skill", "Skills"},          {"Kill", "Combat"},
    {"Bounty", "Combat"},          {"Insurance", "Insurance"},   {"War", "Wars"},
    {"FacWar", "Faction warfare"}, {"Structure", "Structures"},  {"Tower", "Structures"},
    {"Moon", "Structures"},        {"Sov", "Sovereignty"},       {"Corp", "Corporation"},
    {"CharApp", "Corporation"},    {"CharLeft", "Corporation"},  {"Alliance", "Alliance"},
    {"Contact", "Contacts"},       {"Contract", "Contracts"},    {"NPCStandings", "Standings"},
    {"Clone", "Clones"},           {"JumpClone", "Clones"},      {"GameTime", "Account"},
};

// The order here is the order of the decoded references, and it settles which label an id gets
// when two fields carry it: the same id under charID and victimID comes out once, as Pilot.
constexpr Label REFERENCES[] = {
    {"agentID", "Agent"},
    {"charID", "Pilot"},
    {"victimID", "Victim"},
    {"aggressorID", "Attacker"},
    {"senderCharID", "From"},
    {"corpID", "Corporation"},
    {"corporationID", "Corporation"},
    {"allianceID", "Alliance"},
    {"declaredByID", "Declared by"},
    {"againstID", "Against"},
    {"solarSystemID", "System"},
    {"shipTypeID", "Ship"},
    {"typeID", "Item"},
    {"structureTypeID", "Structure"},
};

constexpr std::string_view AMOUNT_KEYS[] = {"amount", "payout", "iskValue", "bounty"};

constexpr std::string_view TYPE_SUFFIXES[] = {"Msg", "Notification", "Notice"};

// Numbered variants of a type (StructureUnderAttack2) read as the type itself.
std::string_view without_trailing_digits(std::string_view type) {
  while (!type.empty() && type.back() >= '0' && type.back() <= '9') type.remove_suffix(1);
  return type;
}

struct TextPair {
  std::string_view key;
  std::string_view value;
};

// Top-level "key: value" lines; indented lines and list items belong to nested entries.
std::vector<TextPair> top_level_pairs(std::string_view text) {
  std::vector<TextPair> pairs;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty() || line.front() == ' ' || line.front() == '-') continue;
    // The first colon splits, so a value may hold colons of its own: "time: 12:30" gives "time"
    // and "12:30".
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    pairs.push_back({base::trim(line.substr(0, colon)), base::trim(line.substr(colon + 1))});
  }
  return pairs;
}

// Only the first line with a key counts.
std::optional<double> number_at(const std::vector<TextPair>& pairs, std::string_view key) {
  for (const TextPair& pair : pairs) {
    // Quotes come off first because YAML may quote a number. If this value is no number, later
    // lines with the same key are not tried.
    if (pair.key == key) return base::parse_f64(trim_quotes(pair.value));
  }
  return std::nullopt;
}

// A positive whole number, saturating at the signed 64-bit limit (2^63 is the first value past it).
std::optional<int64_t> reference_id(std::optional<double> number) {
  // Zero, negatives, NaN and fractions such as 12.5 are no ids; infinity passes and saturates
  // below.
  if (!number || !(*number > 0) || std::trunc(*number) != *number) return std::nullopt;
  // Has to come before the cast, which is undefined for a double outside the range of the target
  // type.
  if (*number >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
  return static_cast<int64_t>(*number);
}

// Prefixes match at the start only, so FacWarLPPayoutKill falls under FacWar, and neither War nor
// Kill takes it. A prefix that extends another one has to stand before it in KINDS.
std::string_view kind_of(std::string_view type_name) {
  for (const Label& kind : KINDS) {
    if (type_name.starts_with(kind.key)) return kind.text;
  }
  return "Other";
}

std::string title_of(std::string_view type_name) {
  for (const Label& title : TITLES) {
    if (title.key == type_name) return std::string(title.text);
  }
  return humanize_notification_type(type_name);
}

}  // namespace

// Each end is stripped separately, so quotes need not pair up; a text of quotes alone gives an
// empty view.
std::string_view trim_quotes(std::string_view text) {
  auto is_quote = [](char c) { return c == '\'' || c == '"'; };
  while (!text.empty() && is_quote(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_quote(text.back())) text.remove_suffix(1);
  return text;
}

// Each capital after the first letter is judged by its neighbours: they decide whether a space
// goes before it and whether it stays a capital. For CorpTaxChangeMsg the suffix goes first, then
// T and C each stand between two small letters, which gives "Corp tax change".
std::string humanize_notification_type(std::string_view type) {
  std::string_view name = without_trailing_digits(type);
  for (std::string_view suffix : TYPE_SUFFIXES) {
    // The size test keeps a type that is nothing but a suffix, such as Msg, from becoming empty.
    // One suffix at most is removed.
    if (name.size() > suffix.size() && name.ends_with(suffix)) {
      name.remove_suffix(suffix.size());
      break;
    }
  }
  std::u32string letters = decode_utf8(name);
  std::u32string words;
  for (size_t i = 0; i < letters.size(); ++i) {
    char32_t c = letters[i];
    if (i == 0) {
      words += c;
      continue;
    }
    if (!is_uppercase_letter(c)) {
      words += to_lowercase(c);
      continue;
    }
    bool prev_upper = is_uppercase_letter(letters[i - 1]);
    bool prev_lower = is_lowercase_letter(letters[i - 1]);
    // At the last letter both "next" flags are false, which lets the O of CEO keep its capital
    // below.
    bool next_upper = i + 1 < letters.size() && is_uppercase_letter(letters[i + 1]);
    bool next_lower = i + 1 < letters.size() && is_lowercase_letter(letters[i + 1]);
    // The last capital of an acronym starts the next word (ESSMain: "ESS main").
    if (prev_lower || (next_lower && prev_upper)) words += U' ';
    // A capital stays when a capital follows it, or when it ends an acronym. The M of ESSMain has
    // a capital before it and a small letter after it, so it is lowered.
    bool keeps_capital = next_upper || (prev_upper && !next_lower);
    words += keeps_capital ? c : to_lowercase(c);
  }
  return encode_utf8(words);
}

DecodedNotice notification_title(std::string_view type, std::string_view text) {
  std::string_view type_name = without_trailing_digits(type);
  DecodedNotice notice;
  notice.title = title_of(type_name);
  notice.kind = kind_of(type_name);
  std::vector<TextPair> pairs = top_level_pairs(text);
  for (const Label& reference : REFERENCES) {
    auto id = reference_id(number_at(pairs, reference.key));
    if (!id) continue;
    bool known = std::ranges::any_of(notice.references,
                                     [&](const auto& seen) { return seen.second == *id; });
    if (!known) notice.references.emplace_back(reference.text, *id);
  }
  for (std::string_view key : AMOUNT_KEYS) {
    // The first number found ends the search even when it is not positive: with "amount: 0" and
    // "payout: 500" in the text, has_amount stays false and payout is not read.
    if (auto amount = number_at(pairs, key)) {
      notice.amount = *amount;
      notice.has_amount = *amount > 0;
      break;
    }
  }
  return notice;
}

}  // namespace brelvix::domain
