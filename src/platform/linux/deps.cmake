target_link_libraries(${FEATURE_TARGET} PUBLIC PkgConfig::SODIUM PkgConfig::X11 PkgConfig::X11_EXTENSIONS PkgConfig::CAIRO)
