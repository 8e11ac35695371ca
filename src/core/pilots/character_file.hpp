// The character file `characters.json`: {"characters": [pilot objects]}, indented by two
// spaces, pilots in ascending id order, keys in byte order, tokens sealed. The store reads
// and writes it through these two functions while it holds its lock.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <map>
#include <string>

#include "core/pilots/character.hpp"

namespace brelvix::core {

using PilotMap = std::map<int64_t, Character>;

// The pilots with plain tokens; a missing file is no pilots. A pilot whose tokens can't be
// unsealed comes back with blank tokens and needs a new sign-in; any entry that doesn't read
// as a pilot fails the whole file.
std::expected<PilotMap, StoreError> read_character_file(const std::filesystem::path& path);

// The same, from the file's bytes.
std::expected<PilotMap, StoreError> read_character_text(std::string_view text);

// The file's text with both tokens of every pilot sealed.
std::expected<std::string, StoreError> character_file_text(const PilotMap& pilots);

}  // namespace brelvix::core
