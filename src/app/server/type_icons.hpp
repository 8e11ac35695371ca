// Where the pages find an item's picture: the game's image server (or its override), so the
// content security policy that allows that origin covers every icon.
#pragma once

#include <cstdint>
#include <string>

namespace brelvix::app {

// The type's icon at `size` pixels.
std::string type_icon_url(int64_t type_id, int size);

// An `img` of that icon shown at `shown` by `shown` pixels with an empty alt, loaded lazily
// when asked (rows far down a list).
std::string type_icon_img(int64_t type_id, int size, int shown, bool lazy);

}  // namespace brelvix::app
