// The player's marks on missions, kept in the `mission_marks` preference by page title: a
// Favourite or Skip mark with a short note and the day it was set. The Favourites and Skip tabs
// list them; the mark form of a guide changes them.
#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace brelvix::app {

inline constexpr std::string_view MISSION_MARKS_KEY = "mission_marks";

struct MissionMark {
  std::string mark;  // "fav", "skip" or empty
  std::string note;
};

// The stored document; an empty object when nothing (readable) is stored.
nlohmann::json stored_mission_marks();

// The title's mark and note in the stored document.
MissionMark mission_mark_of(const nlohmann::json& marks, std::string_view title);

// (title, note) of every entry whose mark is exactly `kind`, in the document's order.
std::vector<std::pair<std::string, std::string>> mission_mark_entries(const nlohmann::json& marks,
                                                                      std::string_view kind);

// The table of the missions marked `kind` ("fav" or "skip"), by title ignoring case.
std::string render_mission_marks(std::string_view kind);

// "fav" and "skip" set the title's entry with today's date (UTC); any other mark clears it.
std::expected<void, std::string> handle_mission_mark_post(std::string_view title, std::string_view mark,
                                                          std::string_view note);

}  // namespace brelvix::app
