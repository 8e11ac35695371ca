# One library per layer. Files directly in src/<layer> form brelvix_<layer>_common and each
# sub-folder its own static brelvix_<layer>_<folder>, so a feature and its tests build without
# the others; brelvix_<layer> links them all. Each feature links its layer's common library; a
# folder may hold a `deps.cmake` naming the other feature libraries it uses (FEATURE_TARGET is
# set while it is read).

function(brelvix_feature_library layer feature dir out_var)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(target brelvix_${layer}_${feature})
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  set(${out_var} ${target} PARENT_SCOPE)
endfunction()

# Creates brelvix_<layer> from src/<layer>/*.cpp and one object library per sub-folder.
# `deps` are the lower layers and third-party targets every object library links.
function(brelvix_layer layer)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  set(root ${PROJECT_SOURCE_DIR}/src/${layer})
  set(objects)
  brelvix_feature_library(${layer} common ${root} common_target)
  if(common_target)
    list(APPEND objects ${common_target})
  endif()
  file(GLOB children LIST_DIRECTORIES true ${root}/*)
  foreach(child ${children})
    if(IS_DIRECTORY ${child})
      get_filename_component(feature ${child} NAME)
      unset(feature_target)
      brelvix_feature_library(${layer} ${feature} ${child} feature_target)
      if(feature_target)
        list(APPEND objects ${feature_target})
      endif()
    endif()
  endforeach()
  foreach(target ${objects})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    # Every feature may use its layer's common code.
    if(common_target AND NOT target STREQUAL common_target)
      target_link_libraries(${target} PUBLIC ${common_target})
    endif()
  endforeach()
  # Feature libraries that use another feature say so in deps.cmake.
  foreach(target ${objects})
    string(REPLACE "brelvix_${layer}_" "" feature ${target})
    if(EXISTS ${root}/${feature}/deps.cmake)
      set(FEATURE_TARGET ${target})
      include(${root}/${feature}/deps.cmake)
    endif()
  endforeach()
  add_library(brelvix_${layer} INTERFACE)
  target_link_libraries(brelvix_${layer} INTERFACE ${objects} ${ARG_DEPS})
  set(BRELVIX_${layer}_OBJECT_TARGETS ${objects} PARENT_SCOPE)
endfunction()

# One test program per folder under tests/<layer>/<feature>; `libs` are what it links.
function(brelvix_tests name dir)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} brelvix_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "BRELVIX_BIN_DIR=${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
endfunction()

# The layer and feature of a source at <root>/<layer>/<feature>/<file>, and the library it
# links: brelvix_<layer>_<feature>.
function(brelvix_feature_of source library_var)
  get_filename_component(feature_dir ${source} DIRECTORY)
  get_filename_component(feature ${feature_dir} NAME)
  get_filename_component(layer_dir ${feature_dir} DIRECTORY)
  get_filename_component(layer ${layer_dir} NAME)
  set(${library_var} brelvix_${layer}_${feature} PARENT_SCOPE)
endfunction()
