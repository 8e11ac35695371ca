// The ESI commands: `get` reads any ESI path for stored pilots or without one and prints the
// answer as indented JSON; `status` shows Tranquility's player count and version.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "base/text.hpp"
#include "cli/commands.hpp"
#include "core/esi/client_builders.hpp"
#include "core/esi/json_helpers.hpp"

namespace brelvix::cli {
namespace {

using nlohmann::json;

// A result text for standard output, or an error text for standard error.
using CommandResult = std::expected<std::string, std::string>;

// A failure leaves `out` untouched, so redirected output never mixes an error text with an answer.
int print_result(const CommandResult& result, std::ostream& out, std::ostream& err) {
  if (result) {
    out << *result << "\n";
    return 0;
  }
  err << result.error() << "\n";
  return 1;
}

std::string replace_all(std::string text, std::string_view from, std::string_view to) {
  // The search resumes behind the inserted text, so a replacement that contains `from` is not
  // replaced again. `from` must not be empty: it would match at every position and the loop would
  // never end.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Shortest round-trip digits, always with a fraction or an exponent ("1.0", "1e21", "1e-7").
std::string float_text(double value) {
  // JSON has no notation for NaN or infinity.
  if (!std::isfinite(value)) return "null";
  // The library writes exponents with a sign and at least two digits, as in "1e+21" and "1e-07".
  // Dropping the plus already gives "1e21".
  std::string text = replace_all(json(value).dump(), "e+", "e");
  size_t exponent = text.find('e');
  if (exponent == std::string::npos) return text;
  // Points at the first exponent digit, past a minus sign. For "1e-07" that is index 3, where the
  // loop erases the zero and leaves "1e-7"; its length test keeps at least one digit.
  size_t digits = exponent + 1 + (text[exponent + 1] == '-' ? 1 : 0);
  while (digits + 1 < text.size() && text[digits] == '0') text.erase(digits, 1);
  return text;
}

// Writes the value from the current position on, since the caller has already written the
// indentation and any key; only inner lines and the closing bracket are indented here. Empty
// objects and arrays fall to the last branch and come out as {} and []. Floats take a branch of
// their own to get the digits of float_text.
void write_indented(const json& value, int depth, std::string& out) {
  std::string indent(static_cast<size_t>(depth) * 2, ' ');
  std::string inner = indent + "  ";
  if (value.is_object() && !value.empty()) {
    out += "{\n";
    size_t i = 0;
    for (const auto& [key, member] : value.items()) {
      // With the replace handler, invalid UTF-8 becomes the replacement character; the default
      // handler would throw.
      out += inner + json(key).dump(-1, ' ', false, json::error_handler_t::replace) + ": ";
      write_indented(member, depth + 1, out);
      // Counts the member just written: of two members the first gets a comma and the second only
      // the line break.
      out += ++i < value.size() ? ",\n" : "\n";
    }
    out += indent + "}";
  } else if (value.is_array() && !value.empty()) {
    out += "[\n";
    for (size_t i = 0; i < value.size(); ++i) {
      out += inner;
      write_indented(value[i], depth + 1, out);
      out += i + 1 < value.size() ? ",\n" : "\n";
    }
    out += indent + "]";
  } else if (value.is_number_float()) {
    out += float_text(value.get<double>());
  } else {
    out += value.dump(-1, ' ', false, json::error_handler_t::replace);
  }
}

std::string indented_json(const json& value) {
  std::string out;
  write_indented(value, 0, out);
  return out;
}

std::expected<json, std::string> cli_get_for_target(const core::EsiClient& client, const std::string& path,
                                                    const base::QueryPairs& params, bool one_page) {
  auto answer = one_page ? client.get_json(path, params) : client.get_all_pages_json(path, params);
  if (!answer) return std::unexpected(answer.error().display_text());
  return std::move(*answer);
}

// Takes its argument by value, so the sort works on a list of its own.
std::vector<core::Character> in_id_order(std::vector<core::Character> pilots) {
  std::ranges::sort(pilots, {}, &core::Character::character_id);
  return pilots;
}

// The keywords and the @ form are tried before names, so a pilot called "main" has to be given by
// id. Apart from "all", a choice that matches nobody is an error and not an empty list.
std::expected<std::vector<core::Character>, std::string> cli_resolve_who(const core::CharacterStore& store,
                                                                         std::string_view who) {
  // With no stored pilots this list is empty, and get_document then prints {} as a success.
  if (who == "all") return store.list();
  if (who == "main") {
    std::vector<core::Character> mains;
    for (const core::Character& pilot : in_id_order(store.list())) {
      // Every pilot with the main flag is returned, so the answer may cover more than one.
      if (pilot.main) mains.push_back(pilot);
    }
    if (mains.empty()) return std::unexpected("No main set. Use `brelvix set <name> --main`.");
    return mains;
  }
  if (who.starts_with('@')) {
    std::string_view label = who.substr(1);
    std::vector<core::Character> on_account;
    for (const core::Character& pilot : store.list()) {
      // Only ASCII letters are compared without case: "@Alt" finds the label "alt", while other
      // letters must match exactly.
      if (base::equals_ignore_ascii_case(pilot.account, label)) on_account.push_back(pilot);
    }
    if (on_account.empty()) return std::unexpected(fmt::format("No characters on account '{}'.", label));
    return on_account;
  }
  auto pilot = cli_select_character(store, who);
  if (!pilot) return std::unexpected(pilot.error().display_text());
  return std::vector<core::Character>{*pilot};
}

json error_object(std::string text) { return json{{"error", std::move(text)}}; }

// The answer for one pilot, and whether it failed.
std::pair<json, bool> read_for_pilot(const core::Character& pilot, const std::string& path,
                                     const base::QueryPairs& params, bool one_page) {
  std::string pilot_path = replace_all(path, "{character_id}", std::to_string(pilot.character_id));
  // Only the pilot's own id is filled in above. A path that still needs one of these ids is
  // refused before a client is made.
  if (pilot_path.find("{corporation_id}") != std::string::npos || pilot_path.find("{alliance_id}") != std::string::npos) {
    return {error_object("Put the corporation or alliance id in the path."), true};
  }
  auto client = core::esi_client_for_character(pilot.character_id);
  // Failures come back as a value in place of the answer, so one pilot's error does not keep the
  // others from being read.
  if (!client) return {error_object(client.error()), true};
  auto answer = cli_get_for_target(*client, pilot_path, params, one_page);
  if (!answer) return {error_object(answer.error()), true};
  return {std::move(*answer), false};
}

CommandResult get_document(std::string_view who, std::string_view raw_path, const base::QueryPairs& params,
                           bool one_page) {
  std::string path = core::esi_request_path(raw_path);
  if (who == "public") {
    auto client = core::EsiClient::anonymous();
    if (!client) return std::unexpected(client.error().display_text());
    auto answer = cli_get_for_target(*client, path, params, one_page);
    if (!answer) return std::unexpected(answer.error());
    return indented_json(*answer);
  }
  auto store = core::load_character_store();
  if (!store) return std::unexpected(store.error().display_text());
  auto targets = cli_resolve_who(*store, who);
  if (!targets) return std::unexpected(targets.error());

  // The library's default object sorts its keys, so several pilots appear by name whatever order
  // they were read in.
  json by_name = json::object();
  bool failed = false;
  for (const core::Character& pilot : *targets) {
    auto [value, pilot_failed] = read_for_pilot(pilot, path, params, one_page);
    // Once set, the flag stays set while the loop goes on, so the document holds the good answers
    // beside the error objects.
    failed = failed || pilot_failed;
    by_name[pilot.name] = std::move(value);
  }
  // A single pilot's answer is printed bare, without the name around it. begin() is read only when
  // there was exactly one target, which has put its entry in.
  std::string document = indented_json(targets->size() == 1 ? by_name.begin().value() : by_name);
  if (failed) return std::unexpected(document);
  return document;
}

CommandResult status_line() {
  auto client = core::EsiClient::anonymous();
  if (!client) return std::unexpected(client.error().display_text());
  auto status = client->get_json("/status");
  if (!status) return std::unexpected(status.error().display_text());
  // On a value that is not an object, find gives end(), so this is valid for any answer. A version
  // that is missing or not a text shows as "unknown".
  auto version = status->find("server_version");
  std::string server_version =
      status->is_object() && version != status->end() && version->is_string() ? version->get<std::string>() : "unknown";
  return fmt::format("Tranquility: {} players online, server version {}", core::json_i64(*status, "players"),
                     server_version);
}

}  // namespace

int cli_get(std::string_view who, std::string_view path, const base::QueryPairs& params, bool one_page,
            std::ostream& out, std::ostream& err) {
  return print_result(get_document(who, path, params, one_page), out, err);
}

int cli_status(std::ostream& out, std::ostream& err) { return print_result(status_line(), out, err); }

}  // namespace brelvix::cli
