target_link_libraries(${FEATURE_TARGET} PUBLIC brelvix_app_server brelvix_app_support)
