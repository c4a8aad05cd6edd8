# cmake -DPC_LAYER_MANIFEST=<manifest> -P check_layering.cmake
#
# Reads the quoted includes of every file the manifest lists for a target and
# reports, one line each:
#   <file> includes <folder>/ but <target> does not link <library>
#       a header of another library's folder, without linking that library
#       directly (reaching it through a third library hides a dependency);
#   <file> includes <header>, which no library exports
#       a header of a subsystem folder that no library hands on;
#   <file> includes driver/, which only src/driver, tests/driver and tests/e2e may include
#       the driver is the top of the program: nothing below it looks up;
#   <library> links <library2>, which links <library> back
#       two libraries in a circle, so one of them includes a folder above it.
# Exits non-zero when anything was reported. Includes without a folder
# ("x.h", next to the including file) and folders that no library exports
# (the tests' own support/, e2e/) are not checked.
cmake_minimum_required(VERSION 3.25)
if(NOT PC_LAYER_MANIFEST)
  message(FATAL_ERROR "check_layering: -DPC_LAYER_MANIFEST=<file> is needed")
endif()
include(${PC_LAYER_MANIFEST})

set(folders "")
foreach(entry IN LISTS PC_LAYER_EXPORTS)
  string(REGEX MATCH "^([^=]+)=(.+)$" pair "${entry}")
  set("owner_${CMAKE_MATCH_1}" ${CMAKE_MATCH_2})
  string(REGEX REPLACE "/.*$" "" folder "${CMAKE_MATCH_1}")
  list(APPEND folders ${folder})
endforeach()
list(REMOVE_DUPLICATES folders)

set(reports "")

foreach(target IN LISTS PC_LAYER_TARGETS)
  set(links ${PC_LAYER_LINKS_${target}})
  foreach(file IN LISTS PC_LAYER_FILES_${target})
    file(RELATIVE_PATH shown ${PC_SOURCE_ROOT} ${file})
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    set(reported "")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" header "${line}")
      if(NOT header MATCHES "^([^/]+)/")
        continue()
      endif()
      set(folder ${CMAKE_MATCH_1})
      if(NOT folder IN_LIST folders)
        continue()
      endif()
      if(folder STREQUAL "driver" AND NOT shown MATCHES "^(src/driver|tests/driver|tests/e2e)/")
        list(APPEND reports "${shown} includes driver/, which only src/driver, tests/driver and tests/e2e may include")
        continue()
      endif()
      if(NOT DEFINED "owner_${header}")
        list(APPEND reports "${shown} includes ${header}, which no library exports")
        continue()
      endif()
      set(owner ${owner_${header}})
      if(owner STREQUAL target OR owner IN_LIST links OR owner IN_LIST reported)
        continue()
      endif()
      list(APPEND reported ${owner})
      list(APPEND reports "${shown} includes ${folder}/ but ${target} does not link ${owner}")
    endforeach()
  endforeach()
endforeach()

# A circle: some library reaches itself through one of its own links.
foreach(lib IN LISTS PC_LAYER_LIBRARIES)
  foreach(first IN LISTS PC_LAYER_LINKS_${lib})
    if(NOT first IN_LIST PC_LAYER_LIBRARIES)
      continue()
    endif()
    set(seen ${first})
    set(queue ${first})
    while(queue)
      list(POP_FRONT queue current)
      foreach(next IN LISTS PC_LAYER_LINKS_${current})
        if(next IN_LIST PC_LAYER_LIBRARIES AND NOT next IN_LIST seen)
          list(APPEND seen ${next})
          list(APPEND queue ${next})
        endif()
      endforeach()
    endwhile()
    if(lib IN_LIST seen)
      list(APPEND reports "${lib} links ${first}, which links ${lib} back")
    endif()
  endforeach()
endforeach()

list(LENGTH reports count)
if(count GREATER 0)
  foreach(report IN LISTS reports)
    message(NOTICE "${report}")
  endforeach()
  message(FATAL_ERROR "check_layering: ${count} include(s) or link(s) break the layers")
endif()
