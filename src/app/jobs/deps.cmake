target_link_libraries(${FEATURE_TARGET} PUBLIC brelvix_app_screens brelvix_core_esi)
