target_link_libraries(${FEATURE_TARGET} PUBLIC PkgConfig::SODIUM)
