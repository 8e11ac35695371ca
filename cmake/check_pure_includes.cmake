# cmake -DLAYER_DIR=<dir> -P check_pure_includes.cmake fails when a source under <dir> includes a
# header of platform, core or app, or of a database, network, archive or log library: the
# domain computes on what it is handed.
file(GLOB_RECURSE sources ${LAYER_DIR}/*.hpp ${LAYER_DIR}/*.cpp)
set(found "")
foreach(source ${sources})
  file(STRINGS ${source} includes
    REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]((platform|core|app)/|(SQLiteCpp|sqlite3|curl|httplib|zip|spdlog)[/.])")
  foreach(line ${includes})
    string(APPEND found "\n  ${source}: ${line}")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "sources under ${LAYER_DIR} include I/O headers:${found}")
endif()
