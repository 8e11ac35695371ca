target_link_libraries(${FEATURE_TARGET} PUBLIC brelvix_core_common brelvix_core_http)
