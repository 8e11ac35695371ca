target_link_libraries(${FEATURE_TARGET} PUBLIC brelvix_core_esi brelvix_core_http)
