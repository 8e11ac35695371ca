// The files built into the program (script, stylesheet, icon, fonts, licence, shell template).
// The table is generated at build time from assets/ and the font packages; see cmake/assets.cmake.
#pragma once

#include <span>
#include <string_view>

namespace brelvix::app {

struct BuiltinAsset {
  std::string_view name;
  std::string_view bytes;
};

std::span<const BuiltinAsset> builtin_assets();

}  // namespace brelvix::app
