# Third-party libraries, all from Debian packages (scripts/install-deps).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(SQLiteCpp CONFIG REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
find_package(simdjson CONFIG REQUIRED)
find_package(mstch CONFIG REQUIRED)

find_package(spdlog CONFIG REQUIRED)
find_package(fmt CONFIG REQUIRED)
find_package(GTest CONFIG REQUIRED)
find_package(Boost REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
# libzip through pkg-config: its CMake package insists on the zip tools being installed.
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
# The desktop's windows, monitors and thumbnails (X11 with its extensions), and the label bars.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
pkg_check_modules(X11_EXTENSIONS REQUIRED IMPORTED_TARGET xcomposite xdamage xrender xrandr)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo cairo-xlib)

# Third-party headers are system includes so that our warnings stay ours.
foreach(target SQLiteCpp nlohmann_json::nlohmann_json simdjson::simdjson mstch::mstch spdlog::spdlog fmt::fmt)
  get_target_property(dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
  if(dirs)
    set_target_properties(${target} PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${dirs}")
  endif()
endforeach()
