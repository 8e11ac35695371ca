target_link_libraries(${FEATURE_TARGET} PUBLIC brelvix_app_screens brelvix_app_jobs)
# Asio and Beast, header-only, for the transport alone.
target_link_libraries(${FEATURE_TARGET} PRIVATE Boost::headers)
