// The colony template files in the game's template folder (Documents, then
// EVE/PlanetaryInteractionTemplates): the PI scan thread writes the plan's templates that are
// not there yet, never replacing a file, and the planner's guide marks the ones missing.
#pragma once

#include <expected>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace brelvix::app {

inline constexpr const char* NO_DOCUMENTS_FOLDER = "Couldn't find your Documents folder.";

// None when there is no Documents folder.
std::optional<std::filesystem::path> pi_templates_dir();

// Template name to the file's text.
using PiTemplates = std::map<std::string, std::string>;

// Creates "{name}.json" in the folder for each template whose path is free, in name order, and
// lists the names it created. A path where anything already is stays as it is and is not
// listed. The error is NO_DOCUMENTS_FOLDER, or "{path}: {system's message}" for the folder or
// the first file that failed (the files written before it stay). An empty map touches nothing.
std::expected<std::vector<std::string>, std::string> write_pi_templates(const PiTemplates& templates);

// The same into the given folder; none is as if there were no Documents folder.
std::expected<std::vector<std::string>, std::string> write_pi_templates(
    const std::optional<std::filesystem::path>& folder, const PiTemplates& templates);

// Something is at the template's path.
bool pi_template_exists(const std::string& name);

// What the planner's guide says of one template.
struct PiTemplateNote {
  std::string heads;                 // the head counts, as the guide words them
  std::vector<std::string> pilots;  // who plants it
};

// One HTML line per template, in name order: its pilots, then its name, "(file missing)"
// when its file isn't in the folder, and its head counts.
std::vector<std::string> render_pi_template_lines(const std::map<std::string, PiTemplateNote>& notes);

}  // namespace brelvix::app
