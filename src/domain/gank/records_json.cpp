/*
 * Reads and writes the gank watch's settings, working memory and attacker lists as JSON. Text is
 * parsed into a document that also knows repeated keys, and one generic reader then fills a record
 * from it, by position or by name, through a table of fields. A record reaches the caller only
 * when each known field present was accepted. Writing gives records in the object form, with all
 * their fields. Attacker lists have a fast reader for the exact text written here, with the full
 * parser behind it. A field has to agree between its table and its serializer.
 */
#include "domain/gank/records_json.hpp"

#include <array>
#include <charconv>
#include <iterator>
#include <limits>
#include <map>

#include <fmt/format.h>

#include "domain/json_fields.hpp"

namespace brelvix::domain {
namespace {

using nlohmann::json;

// A parsed document that remembers which keys came twice in which object: the parsed value
// keeps only the last, and a record must refuse a key of its own given twice.
class StrictDoc {
 public:
  // Malformed text, or text with something after the value, gives none instead of an exception.
  // The finished document is moved out, which keeps the object addresses recorded in `repeated_`
  // valid; a copy would hold its objects elsewhere.
  static std::optional<StrictDoc> parse(std::string_view text) {
    StrictDoc doc;
    Builder builder{doc};
    if (!json::sax_parse(text.begin(), text.end(), &builder)) return std::nullopt;
    return doc;
  }

  const json& root() const { return root_; }

  bool repeated(const json& object, std::string_view key) const {
    // Keyed by the object's heap storage and not by its json value: an array that grows moves its
    // values, but their storage stays where it is. Only objects inside root() can be found, not
    // copies of them.
    auto found = repeated_.find(object.get_ptr<const json::object_t*>());
    if (found == repeated_.end()) return false;
    for (const std::string& name : found->second) {
      if (name == key) return true;
    }
    return false;
  }

 private:
  // Builds the value as the parser reports it; containers being filled sit on the stack, and
  // none of them moves while it is there (nothing else is added to its parent meanwhile).
  struct Builder {
    StrictDoc& doc;
    std::vector<json*> open{};
    // The name waiting for its value. One is enough: a nested container is put in its place under
    // this name before its own keys arrive.
    std::string key_text{};

    // Stores the value as the root, as the next array item or under the waiting key, and returns
    // its address there so that a container can be filled in place.
    json* put(json value) {
      if (open.empty()) {
        doc.root_ = std::move(value);
        return &doc.root_;
      }
      json& parent = *open.back();
      if (parent.is_array()) {
        parent.push_back(std::move(value));
        return &parent.back();
      }
      json& slot = parent[key_text];
      slot = std::move(value);
      return &slot;
    }

    bool null() { return put(nullptr) != nullptr; }
    bool boolean(bool value) { return put(value) != nullptr; }
    bool number_integer(json::number_integer_t value) { return put(value) != nullptr; }
    bool number_unsigned(json::number_unsigned_t value) { return put(value) != nullptr; }
    bool number_float(json::number_float_t value, const std::string&) { return put(value) != nullptr; }
    bool string(std::string& value) { return put(std::move(value)) != nullptr; }
    bool binary(json::binary_t&) { return false; }
    bool start_object(size_t) {
      open.push_back(put(json::object()));
      return true;
    }
    bool key(std::string& name) {
      json& object = *open.back();
      // Runs before the new value is stored, so a key already present can only come from an
      // earlier member.
      if (object.contains(name)) doc.repeated_[object.get_ptr<const json::object_t*>()].push_back(name);
      key_text = std::move(name);
      return true;
    }
    bool end_object() {
      open.pop_back();
      return true;
    }
    bool start_array(size_t) {
      open.push_back(put(json::array()));
      return true;
    }
    bool end_array() {
      open.pop_back();
      return true;
    }
    bool parse_error(size_t, const std::string&, const nlohmann::detail::exception&) { return false; }
  };

  json root_;
  std::map<const json::object_t*, std::vector<std::string>> repeated_;
};

// Each reader takes one JSON value into its field and refuses anything of another type or
// outside the field's range; a number with a fraction or exponent is never an integer.
bool read_value(const StrictDoc&, const json& value, bool& out) {
  if (!value.is_boolean()) return false;
  out = value.get<bool>();
  return true;
}

bool read_value(const StrictDoc&, const json& value, int64_t& out) {
  auto number = json_integer(&value);
  if (!number) return false;
  out = *number;
  return true;
}

bool read_value(const StrictDoc&, const json& value, int32_t& out) {
  auto number = json_integer(&value);
  // The range is tested before narrowing: 3000000000 is refused instead of wrapping to a negative
  // number.
  if (!number || *number < std::numeric_limits<int32_t>::min() || *number > std::numeric_limits<int32_t>::max()) {
    return false;
  }
  out = static_cast<int32_t>(*number);
  return true;
}

bool read_value(const StrictDoc&, const json& value, uint64_t& out) {
  // nlohmann stores non-negative integers as unsigned and negative ones as signed, so -1 is
  // refused here, as is 5.0.
  if (!value.is_number_unsigned()) return false;
  out = value.get<uint64_t>();
  return true;
}

bool read_value(const StrictDoc&, const json& value, double& out) {
  if (!value.is_number()) return false;
  out = value.get<double>();
  return true;
}

bool read_value(const StrictDoc&, const json& value, std::string& out) {
  if (!value.is_string()) return false;
  out = value.get<std::string>();
  return true;
}

bool read_value(const StrictDoc& doc, const json& value, BackoffWait& out) {
  // Stored as a two-item array, [until, delay], the shape serialize_gank_state writes.
  return value.is_array() && value.size() == 2 && read_value(doc, value[0], out.until) &&
         read_value(doc, value[1], out.delay);
}

bool read_value(const StrictDoc& doc, const json& value, Attacker& out);
bool read_value(const StrictDoc& doc, const json& value, Concorded& out);
bool read_value(const StrictDoc& doc, const json& value, Fight& out);

template <class T>
bool read_value(const StrictDoc& doc, const json& value, std::vector<T>& out) {
  if (!value.is_array()) return false;
  // Filled aside and moved at the end, so one bad item refuses the whole list and leaves `out` as
  // it was.
  std::vector<T> items(value.size());
  for (size_t i = 0; i < items.size(); ++i) {
    if (!read_value(doc, value[i], items[i])) return false;
  }
  out = std::move(items);
  return true;
}

// A map: its keys are data, not fields, so a key given twice keeps the last value.
template <class T>
bool read_value(const StrictDoc& doc, const json& value, std::map<std::string, T>& out) {
  if (!value.is_object()) return false;
  std::map<std::string, T> items;
  for (const auto& [key, item] : value.items()) {
    if (!read_value(doc, item, items[key])) return false;
  }
  out = std::move(items);
  return true;
}

// One row of a field table: the name used in the object form and the function that reads the
// value. A plain function pointer hides the member's type, so fields of different types fit in one
// array.
template <class R>
struct Field {
  std::string_view key;
  bool (*read)(const StrictDoc&, const json&, R&);
};

// Turns a member pointer into such a function; overload resolution on the member's type picks the
// read_value. A field of a new type needs an overload of its own.
template <class R, auto Member>
bool member(const StrictDoc& doc, const json& value, R& record) {
  return read_value(doc, value, record.*Member);
}

// Fields in declared order: the order of the array form.
constexpr std::array<Field<Cfg>, 9> CFG_FIELDS = {{
    {"enabled", member<Cfg, &Cfg::enabled>},
    {"center", member<Cfg, &Cfg::center>},
    {"jumps", member<Cfg, &Cfg::jumps>},
    {"days", member<Cfg, &Cfg::days>},
    {"min_group", member<Cfg, &Cfg::min_group>},
    {"characters", member<Cfg, &Cfg::characters>},
    {"never", member<Cfg, &Cfg::never>},
    {"alert_jumps", member<Cfg, &Cfg::alert_jumps>},
    {"alert_hours", member<Cfg, &Cfg::alert_hours>},
}};

// A row's index is its place in the array form, so a new field goes at the end: inserting one
// earlier would shift the values of arrays already stored onto the wrong fields. The array size
// has to match the rows, since a surplus row would have a null `read`.
constexpr std::array<Field<State>, 15> STATE_FIELDS = {{
    {"seq", member<State, &State::seq>},
    {"loaded", member<State, &State::loaded>},
    {"loading_key", member<State, &State::loading_key>},
    {"loading_done", member<State, &State::loading_done>},
    {"applied", member<State, &State::applied>},
    {"feed_at", member<State, &State::feed_at>},
    {"sweep_at", member<State, &State::sweep_at>},
    {"apply_at", member<State, &State::apply_at>},
    {"errors", member<State, &State::errors>},
    {"concord", member<State, &State::concord>},
    {"fights", member<State, &State::fights>},
    {"toasted", member<State, &State::toasted>},
    {"errors_at", member<State, &State::errors_at>},
    {"own_groups", member<State, &State::own_groups>},
    {"backoff", member<State, &State::backoff>},
}};
// Index of "applied" in the table above, counted from 0 after seq, loaded, loading_key and
// loading_done. It has to move with that row.
constexpr size_t STATE_APPLIED_FIELD = 4;

// Read with every field required, so adding a row here makes records stored without it unreadable.
// As they sit inside the working memory, one such record refuses the whole State.
constexpr std::array<Field<Concorded>, 6> CONCORDED_FIELDS = {{
    {"killmail_id", member<Concorded, &Concorded::killmail_id>},
    {"time", member<Concorded, &Concorded::time>},
    {"system_id", member<Concorded, &Concorded::system_id>},
    {"character_id", member<Concorded, &Concorded::character_id>},
    {"corporation_id", member<Concorded, &Concorded::corporation_id>},
    {"alliance_id", member<Concorded, &Concorded::alliance_id>},
}};

constexpr std::array<Field<Fight>, 4> FIGHT_FIELDS = {{
    {"killmail_id", member<Fight, &Fight::killmail_id>},
    {"time", member<Fight, &Fight::time>},
    {"system_id", member<Fight, &Fight::system_id>},
    {"attackers", member<Fight, &Fight::attackers>},
}};

// These names and their order are also spelled out in write_attacker_json and
// parse_written_attackers.
constexpr std::array<Field<Attacker>, 3> ATTACKER_FIELDS = {{
    {"character_id", member<Attacker, &Attacker::character_id>},
    {"corporation_id", member<Attacker, &Attacker::corporation_id>},
    {"alliance_id", member<Attacker, &Attacker::alliance_id>},
}};

// Settings and working memory may leave fields out (they keep their defaults); the records
// kept inside them need every field.
enum class Fields { MayBeMissing, AllRequired };

template <class R, size_t N>
bool read_record(const StrictDoc& doc, const json& value, const std::array<Field<R>, N>& fields, Fields rule,
                 R& out) {
  // Starts from the defaults, so a field left out keeps its default, and `out` is untouched unless
  // the whole record is accepted.
  R record{};
  if (value.is_array()) {
    // Too many items are refused under both rules, as there is no field for them. A shorter array,
    // where allowed, leaves the last fields at their defaults: of the 9 settings, [true,"X"] sets
    // only enabled and center.
    if (value.size() > N || (rule == Fields::AllRequired && value.size() != N)) return false;
    for (size_t i = 0; i < value.size(); ++i) {
      if (!fields[i].read(doc, value[i], record)) return false;
    }
  } else if (value.is_object()) {
    size_t found = 0;
    // Goes through the known fields and not the object's keys, so unknown keys are ignored, even
    // repeated ones. A field given as null counts as present and is refused for its type.
    for (const Field<R>& field : fields) {
      auto it = value.find(field.key);
      if (it == value.end()) continue;
      if (doc.repeated(value, field.key) || !field.read(doc, *it, record)) return false;
      ++found;
    }
    if (rule == Fields::AllRequired && found != N) return false;
  } else {
    return false;
  }
  out = std::move(record);
  return true;
}

bool read_value(const StrictDoc& doc, const json& value, Attacker& out) {
  return read_record(doc, value, ATTACKER_FIELDS, Fields::AllRequired, out);
}

bool read_value(const StrictDoc& doc, const json& value, Concorded& out) {
  return read_record(doc, value, CONCORDED_FIELDS, Fields::AllRequired, out);
}

bool read_value(const StrictDoc& doc, const json& value, Fight& out) {
  return read_record(doc, value, FIGHT_FIELDS, Fields::AllRequired, out);
}

// The stored `applied` member by itself, from either form of the document.
std::optional<std::map<std::string, std::vector<int64_t>>> read_applied_alone(const StrictDoc& doc) {
  const json& root = doc.root();
  const json* applied = nullptr;
  if (root.is_object()) {
    auto it = root.find(STATE_FIELDS[STATE_APPLIED_FIELD].key);
    if (it != root.end() && !doc.repeated(root, STATE_FIELDS[STATE_APPLIED_FIELD].key)) applied = &*it;
  } else if (root.is_array() && root.size() > STATE_APPLIED_FIELD) {
    applied = &root[STATE_APPLIED_FIELD];
  }
  std::map<std::string, std::vector<int64_t>> read;
  if (!applied || !read_value(doc, *applied, read)) return std::nullopt;
  return read;
}

// An empty object or array gives a record of defaults; text that is no JSON, or a bare number,
// gives none.
template <class R, size_t N>
std::optional<R> parse_record(std::string_view text, const std::array<Field<R>, N>& fields) {
  auto doc = StrictDoc::parse(text);
  R record;
  if (!doc || !read_record(*doc, doc->root(), fields, Fields::MayBeMissing, record)) return std::nullopt;
  return record;
}

json id_list(const std::vector<int64_t>& ids) { return json(ids); }

bool skip_literal(std::string_view& text, std::string_view literal) {
  if (!text.starts_with(literal)) return false;
  text.remove_prefix(literal.size());
  return true;
}

// A JSON integer as this program writes one; anything else (a leading zero, "-0", a number
// out of range) is left to the full reader.
bool skip_written_integer(std::string_view& text, int64_t& out) {
  size_t sign = text.starts_with('-') ? 1 : 0;
  // from_chars alone would take 007 as 7, which is no JSON number, so leading zeros are turned
  // away first; a single 0 passes.
  if (text.size() > sign + 1 && text[sign] == '0' && text[sign + 1] >= '0' && text[sign + 1] <= '9') return false;
  if (text.starts_with("-0")) return false;
  // Stops at the first character that is no digit: 1.5 reads as 1, and the literal expected next
  // then fails on ".5", which hands the text to the full reader.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  if (error != std::errc()) return false;
  text.remove_prefix(static_cast<size_t>(end - text.data()));
  return true;
}

// The attackers exactly as `attackers_json_text` writes them, read without building a
// document: every stored gank is read back on each ranking. None for any other text.
std::optional<std::vector<Attacker>> parse_written_attackers(std::string_view text) {
  std::vector<Attacker> attackers;
  if (!skip_literal(text, "[")) return std::nullopt;
  // Nothing may follow the closing bracket, here or after the last attacker.
  if (skip_literal(text, "]")) return text.empty() ? std::optional(attackers) : std::nullopt;
  while (true) {
    Attacker attacker;
    if (!skip_literal(text, R"({"character_id":)") || !skip_written_integer(text, attacker.character_id) ||
        !skip_literal(text, R"(,"corporation_id":)") || !skip_written_integer(text, attacker.corporation_id) ||
        !skip_literal(text, R"(,"alliance_id":)") || !skip_written_integer(text, attacker.alliance_id) ||
        !skip_literal(text, "}")) {
      return std::nullopt;
    }
    attackers.push_back(attacker);
    if (skip_literal(text, "]")) return text.empty() ? std::optional(attackers) : std::nullopt;
    if (!skip_literal(text, ",")) return std::nullopt;
  }
}

}  // namespace

std::optional<Cfg> parse_gank_cfg(std::string_view text) { return parse_record(text, CFG_FIELDS); }

std::optional<State> parse_gank_state(std::string_view text) { return parse_record(text, STATE_FIELDS); }

// Gives a state for any text. Text that does not parse gives the defaults; a document with a
// refused field, say `seq` as a text, keeps only `applied`, if that part still reads. That map
// tells which contacts the program added and may change, so it is saved even when the rest is
// lost.
State read_stored_gank_state(std::string_view text) {
  auto doc = StrictDoc::parse(text);
  if (!doc) return {};
  State state;
  if (read_record(*doc, doc->root(), STATE_FIELDS, Fields::MayBeMissing, state)) return state;
  State salvaged;
  if (auto applied = read_applied_alone(*doc)) salvaged.applied = std::move(*applied);
  return salvaged;
}

json serialize_gank_cfg(const Cfg& cfg) {
  // Objects keep their keys in byte order, as the stored form asks.
  return json{{"enabled", cfg.enabled},         {"center", cfg.center},
              {"jumps", cfg.jumps},             {"days", cfg.days},
              {"min_group", cfg.min_group},     {"characters", id_list(cfg.characters)},
              {"never", id_list(cfg.never)},    {"alert_jumps", cfg.alert_jumps},
              {"alert_hours", cfg.alert_hours}};
}

json serialize_concorded(const Concorded& concorded) {
  return json{{"killmail_id", concorded.killmail_id},       {"time", concorded.time},
              {"system_id", concorded.system_id},           {"character_id", concorded.character_id},
              {"corporation_id", concorded.corporation_id}, {"alliance_id", concorded.alliance_id}};
}

json serialize_fight(const Fight& fight) {
  return json{{"killmail_id", fight.killmail_id},
              {"time", fight.time},
              {"system_id", fight.system_id},
              {"attackers", id_list(fight.attackers)}};
}

json serialize_gank_state(const State& state) {
  // Started as an object so that an empty map is written as {} and not as null, which the map
  // reader would refuse, and with it the whole state.
  json applied = json::object();
  for (const auto& [pilot, ids] : state.applied) applied[pilot] = id_list(ids);
  json backoff = json::object();
  for (const auto& [key, wait] : state.backoff) backoff[key] = json::array({wait.until, wait.delay});
  json concord = json::array();
  for (const Concorded& kill : state.concord) concord.push_back(serialize_concorded(kill));
  json fights = json::array();
  for (const Fight& fight : state.fights) fights.push_back(serialize_fight(fight));
  return json{{"seq", state.seq},
              {"loaded", state.loaded},
              {"loading_key", state.loading_key},
              {"loading_done", state.loading_done},
              {"applied", std::move(applied)},
              {"feed_at", state.feed_at},
              {"sweep_at", state.sweep_at},
              {"apply_at", state.apply_at},
              {"errors", state.errors},
              {"concord", std::move(concord)},
              {"fights", std::move(fights)},
              {"toasted", state.toasted},
              {"errors_at", state.errors_at},
              {"own_groups", id_list(state.own_groups)},
              {"backoff", std::move(backoff)}};
}

// Appends to `out`; doubled braces are fmt's escape for a single one. Ids 5, 6 and 0 give
// {"character_id":5,"corporation_id":6,"alliance_id":0}. Any change to this text, even an added
// space, makes parse_written_attackers give up and sends the list through the slower full reader.
void write_attacker_json(const Attacker& attacker, std::string& out) {
  fmt::format_to(std::back_inserter(out), R"({{"character_id":{},"corporation_id":{},"alliance_id":{}}})",
                 attacker.character_id, attacker.corporation_id, attacker.alliance_id);
}

std::string attackers_json_text(std::span<const Attacker> attackers) {
  std::string text = "[";
  for (size_t i = 0; i < attackers.size(); ++i) {
    if (i > 0) text += ',';
    write_attacker_json(attackers[i], text);
  }
  text += ']';
  return text;
}

std::optional<std::vector<Attacker>> parse_attackers_text(std::string_view text) {
  // None here is no verdict on the text: other spacing, another key order or the array form, such
  // as [[5,6,0]], goes on to the full parser, which decides.
  if (auto written = parse_written_attackers(text)) return written;
  auto doc = StrictDoc::parse(text);
  std::vector<Attacker> attackers;
  if (!doc || !read_value(*doc, doc->root(), attackers)) return std::nullopt;
  return attackers;
}

}  // namespace brelvix::domain
