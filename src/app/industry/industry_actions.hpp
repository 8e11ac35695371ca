// The industry screen's form actions: the What to make bar, the kinds filter, the build plan
// and the stock targets. Each reads its `FormPairs` body, stores one preference and returns
// the note its redirect carries. Each changes its preference inside one transaction, so two
// quick posts keep both changes.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "app/server/action_answers.hpp"
#include "app/server/form_reader.hpp"

namespace brelvix::app {

inline constexpr std::string_view BAD_ITEM = "Bad item.";
inline constexpr std::string_view BAD_LINE = "Bad line.";
inline constexpr std::string_view BAD_QUANTITY = "Bad quantity.";

// The tab words of the industry screen, in tab bar order.
inline constexpr std::array<std::string_view, 8> INDUSTRY_TAB_WORDS = {"make", "build", "slots", "supply",
                                                                      "research", "invent", "ledger", "settings"};

// Where Rescan returns: an empty tab is the Build list, a tab word itself, anything else the
// empty word (the page then opens its default).
std::string industry_rescan_tab(std::string_view tab);
// Where the kinds filter returns: "build" or "slots" as the first `tab` field sent, else "make".
std::string_view industry_kinds_tab(const FormPairs& pairs);

// What a plan form asks: add a line, or remove the line at `index`.
struct PlanRequest {
  bool remove = false;
  uint64_t index = 0;
  int64_t type_id = 0;
  int64_t runs = 1;
  std::string builder;
};
// "Bad item." for an add without a type id of 1 or more, "Bad line." for a remove without an index.
std::expected<PlanRequest, std::string> read_plan_form(const FormPairs& pairs);
nlohmann::json apply_plan_request(const nlohmann::json& plan, const PlanRequest& request);

struct TargetRequest {
  int64_t type_id = 0;
  int64_t units = 0;  // below 1 removes the target
};
// "Bad item." without a type id, "Bad quantity." without a quantity that reads.
std::expected<TargetRequest, std::string> read_target_form(const FormPairs& pairs);

// The new value of each preference from its form and the stored one: what the form doesn't
// send, or sends in a form that doesn't read, keeps its stored value.
nlohmann::json make_bar_from_form(const nlohmann::json& stored, const FormPairs& pairs);
nlohmann::json hidden_kinds_from_form(const nlohmann::json& stored, const FormPairs& pairs);
nlohmann::json slot_settings_from_form(const nlohmann::json& stored, const FormPairs& pairs);

NoteResult handle_industry_make(const FormPairs& pairs);
NoteResult handle_industry_kinds(const FormPairs& pairs);
NoteResult handle_industry_slots(const FormPairs& pairs);

// The `industry` object changed key by key from the settings form: a build station of 1 or
// more set, one below 1 or an emptied field removed, a materials hub of any sign set, the
// texts when not empty, the six numbers when they read and are 0 or more; the rest stays.
nlohmann::json industry_settings_with_form(const nlohmann::json& stored, const FormPairs& pairs);
// After a successful write, `start_scan` (which does nothing while a scan runs).
NoteResult handle_industry_settings(const FormPairs& pairs, const std::function<void()>& start_scan);
NoteResult handle_industry_plan(const FormPairs& pairs);
NoteResult handle_industry_target(const FormPairs& pairs);

}  // namespace brelvix::app
