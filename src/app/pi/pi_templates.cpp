/*
 * Turns template names into files in the game's folder, creates the ones not there yet and renders
 * the guide's lines about them. Writing and the existence check both go through
 * template_file_name, so they agree on which file a name stands for. The lists and the guide show
 * the name itself, not the cleaned file name.
 */
#include "app/pi/pi_templates.hpp"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fmt/format.h>

#include "base/format.hpp"
#include "platform/atomic_file.hpp"
#include "platform/folders.hpp"

namespace brelvix::app {
namespace {

// Template names come from static data (system and product names). In the file name only,
// anything that would leave the folder or that a file system refuses becomes "_"; none for a
// name that would still name the folder or its parent.
std::optional<std::string> template_file_name(std::string_view name) {
  std::string file;
  for (char c : name) {
    // The cast matters where char is signed: bytes of UTF-8 letters would be negative there and
    // count as control characters. A name such as "A/B: C" becomes "A_B_ C.json".
    const bool refused = static_cast<unsigned char>(c) < 0x20 || c == 0x7f || std::strchr("/\\<>:\"|?*", c);
    file += refused ? '_' : c;
  }
  if (file.empty() || file == "." || file == "..") return std::nullopt;
  return file + ".json";
}

// Only for the error about a name that has no file name; the path is shown, not opened.
std::filesystem::path shown_path(const std::filesystem::path& folder, std::string_view name) {
  return folder / (std::string(name) + ".json");
}

// symlink_status doesn't follow links, so a link whose target is gone still counts as taken. When
// the status can't be read the answer is false.
bool path_taken(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found && !error;
}

}  // namespace

std::optional<std::filesystem::path> pi_templates_dir() {
  auto documents = platform::documents_dir();
  if (!documents) return std::nullopt;
  return *documents / "EVE" / "PlanetaryInteractionTemplates";
}

std::expected<std::vector<std::string>, std::string> write_pi_templates(const PiTemplates& templates) {
  // Tested before pi_templates_dir is called, so an empty map doesn't even look for the Documents
  // folder.
  if (templates.empty()) return std::vector<std::string>{};
  return write_pi_templates(pi_templates_dir(), templates);
}

std::expected<std::vector<std::string>, std::string> write_pi_templates(
    const std::optional<std::filesystem::path>& folder, const PiTemplates& templates) {
  std::vector<std::string> written;
  if (templates.empty()) return written;
  if (!folder) return std::unexpected(std::string(NO_DOCUMENTS_FOLDER));
  std::error_code error;
  // A folder that already exists is not an error here.
  std::filesystem::create_directories(*folder, error);
  if (error) return std::unexpected(fmt::format("{}: {}", folder->string(), error.message()));
  for (const auto& [name, text] : templates) {
    auto file = template_file_name(name);
    if (!file) return std::unexpected(fmt::format("{}: {}", shown_path(*folder, name).string(), std::strerror(EINVAL)));
    std::filesystem::path path = *folder / *file;
    auto created = platform::create_new_file(path, text);
    if (created) {
      written.push_back(name);
    } else if (!created.error().exists) {
      return std::unexpected(fmt::format("{}: {}", path.string(), created.error().message));
    }
  }
  return written;
}

// Also false when there is no Documents folder or the name gives no file name.
bool pi_template_exists(const std::string& name) {
  auto folder = pi_templates_dir();
  auto file = template_file_name(name);
  return folder && file && path_taken(*folder / *file);
}

std::vector<std::string> render_pi_template_lines(const std::map<std::string, PiTemplateNote>& notes) {
  std::vector<std::string> lines;
  for (const auto& [name, note] : notes) {
    std::string pilots;
    for (const std::string& pilot : note.pilots) {
      if (!pilots.empty()) pilots += ", ";
      pilots += pilot;
    }
    // This is fixed markup and goes into the line unescaped, unlike the names, pilots and heads
    // around it.
    std::string missing =
        pi_template_exists(name)
            ? std::string()
            : " <span class=\"warn\" title=\"not in Documents\\EVE\\PlanetaryInteractionTemplates\">(file missing)</span>";
    lines.push_back(fmt::format("{} <span class=\"muted\">→ {}{} · heads: {}</span>", base::escape_html(pilots),
                                base::escape_html(name), missing, base::escape_html(note.heads)));
  }
  return lines;
}

}  // namespace brelvix::app
