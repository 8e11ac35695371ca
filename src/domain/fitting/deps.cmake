target_link_libraries(${FEATURE_TARGET} PUBLIC brelvix_domain_pilot)
