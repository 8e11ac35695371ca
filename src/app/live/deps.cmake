target_link_libraries(${FEATURE_TARGET} PUBLIC brelvix_domain_chain brelvix_core_sde brelvix_core_esi
  brelvix_core_pilots)
