# Checks the map of the code in docs/architecture.md against the source tree:
# every source file of the mapped folders named on a line under its own
# folder's heading, once, and no file named there that is gone.
#
#   cmake -DSOURCE_DIR=DIR -P docs/FileMap.cmake
cmake_minimum_required(VERSION 3.20)

set(mappedFolders console intro program platform raster window server web tools bench fuzz tests/support)
set(document "${SOURCE_DIR}/docs/architecture.md")

# The files the map names: "### `FOLDER/`" headings, then lines
# "- `NAME`, `NAME`: what they hold", up to the next section.
file(STRINGS "${document}" lines)
set(inMap FALSE)
set(folder "")
set(mapped "")
foreach(line IN LISTS lines)
  if(line STREQUAL "## Map of the code")
    set(inMap TRUE)
  elseif(line MATCHES "^## ")
    set(inMap FALSE)
  elseif(inMap AND line MATCHES "^### `([^`]+)/`$")
    set(folder "${CMAKE_MATCH_1}")
  elseif(inMap AND folder AND line MATCHES "^- (`[^`]+`(, `[^`]+`)*): .")
    string(REGEX MATCHALL "`[^`]+`" names "${CMAKE_MATCH_1}")
    foreach(name IN LISTS names)
      string(REPLACE "`" "" name "${name}")
      list(APPEND mapped "${folder}/${name}")
    endforeach()
  endif()
endforeach()

set(present "")
foreach(folder IN LISTS mappedFolders)
  file(GLOB_RECURSE found RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${folder}/*.h"
    "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.sh")
  list(APPEND present ${found})
endforeach()

set(unmapped ${present})
list(REMOVE_ITEM unmapped ${mapped})
set(gone ${mapped})
list(REMOVE_ITEM gone ${present})
set(twice ${mapped})
list(REMOVE_DUPLICATES twice)
list(LENGTH twice distinct)
list(LENGTH mapped all)

set(problems "")
if(unmapped)
  list(SORT unmapped)
  string(REPLACE ";" "\n  " unmapped "${unmapped}")
  string(APPEND problems "Files the map does not name (a line under their folder's heading):\n  ${unmapped}\n")
endif()
if(gone)
  string(REPLACE ";" "\n  " gone "${gone}")
  string(APPEND problems "Files the map names that are gone:\n  ${gone}\n")
endif()
if(NOT distinct EQUAL all)
  string(APPEND problems "The map names a file more than once.\n")
endif()
if(problems)
  message(FATAL_ERROR "docs/architecture.md, Map of the code:\n${problems}")
endif()
list(LENGTH present count)
message(STATUS "The map names all ${count} source files")
