# cmake -DPC_CHECK=<check_layering.cmake> -DPC_WORK=<scratch dir> -P check_layering_test.cmake
#
# Runs the layering check on small made-up trees and compares everything it
# reports, line by line, and its exit status.
cmake_minimum_required(VERSION 3.25)
set(failures 0)

file(REMOVE_RECURSE ${PC_WORK})
# The tree: low/ (pc_low), mid/ (pc_mid, links pc_low), up/ (pc_up, links
# pc_mid), split/ shared by pc_chan (chan.h) and pc_split (the rest), and
# driver/ (pc_driver). Each case writes the files it needs.
function(put path text)
  file(WRITE ${PC_WORK}/${path} "${text}")
endfunction()

# run_case(<name> EXPECT <lines...> [LINKS <target>=<a,b> ...] FILES <target>=<file> ...)
function(run_case name)
  cmake_parse_arguments(ARG "" "" "EXPECT;LINKS;FILES" ${ARGN})
  set(m "set(PC_SOURCE_ROOT \"${PC_WORK}\")\n")
  string(APPEND m "set(PC_LAYER_EXPORTS \"low/a.h=pc_low;low/b.h=pc_low;mid/m.h=pc_mid;up/u.h=pc_up;split/chan.h=pc_chan;split/other.h=pc_split;driver/d.h=pc_driver\")\n")
  string(APPEND m "set(PC_LAYER_LIBRARIES \"pc_low;pc_mid;pc_up;pc_chan;pc_split;pc_driver\")\n")
  set(links_pc_low "")
  set(links_pc_mid "pc_low")
  set(links_pc_up "pc_mid")
  set(links_pc_chan "")
  set(links_pc_split "pc_chan")
  set(links_pc_driver "pc_up")
  set(named pc_low pc_mid pc_up pc_chan pc_split pc_driver)
  foreach(entry IN LISTS ARG_LINKS)
    string(REGEX MATCH "^([^=]+)=(.*)$" pair "${entry}")
    string(REPLACE "," ";" value "${CMAKE_MATCH_2}")
    set(links_${CMAKE_MATCH_1} "${value}")
    list(APPEND named ${CMAKE_MATCH_1})
  endforeach()
  list(REMOVE_DUPLICATES named)
  foreach(target IN LISTS named)
    string(APPEND m "set(PC_LAYER_LINKS_${target} \"${links_${target}}\")\n")
  endforeach()
  set(targets "")
  foreach(entry IN LISTS ARG_FILES)
    string(REGEX MATCH "^([^=]+)=(.*)$" pair "${entry}")
    list(APPEND targets ${CMAKE_MATCH_1})
    string(APPEND m "list(APPEND PC_LAYER_FILES_${CMAKE_MATCH_1} \"${PC_WORK}/${CMAKE_MATCH_2}\")\n")
  endforeach()
  list(REMOVE_DUPLICATES targets)
  string(APPEND m "set(PC_LAYER_TARGETS \"${targets}\")\n")
  file(WRITE ${PC_WORK}/${name}.manifest "${m}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DPC_LAYER_MANIFEST=${PC_WORK}/${name}.manifest -P ${PC_CHECK}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  # The reports come first, one a line; CMake's own error block follows.
  string(REGEX REPLACE "CMake Error at [^\n]*\n.*$" "" reports "${err}")
  string(REGEX REPLACE "\n$" "" reports "${reports}")
  string(REPLACE "\n" ";" got "${reports}")
  list(LENGTH ARG_EXPECT expected_count)
  if(NOT "${got}" STREQUAL "${ARG_EXPECT}")
    message(NOTICE "${name}: reported\n${reports}\nexpected\n${ARG_EXPECT}")
    math(EXPR f "${failures} + 1")
    set(failures ${f} PARENT_SCOPE)
  elseif(expected_count EQUAL 0 AND NOT status EQUAL 0)
    message(NOTICE "${name}: exit status ${status} with nothing reported:\n${err}")
    math(EXPR f "${failures} + 1")
    set(failures ${f} PARENT_SCOPE)
  elseif(expected_count GREATER 0 AND
         (status EQUAL 0 OR NOT err MATCHES "check_layering: ${expected_count} include\\(s\\) or link\\(s\\) break the layers"))
    message(NOTICE "${name}: exit status ${status}, closing message missing:\n${err}")
    math(EXPR f "${failures} + 1")
    set(failures ${f} PARENT_SCOPE)
  endif()
endfunction()

put(low/a.h "#pragma once\n#include \"low/b.h\"\n#include <vector>\n")
put(low/b.h "#pragma once\n")
put(mid/m.cpp "#include \"mid/m.h\"\n#include \"low/a.h\"\n#include \"near.h\"\n#include \"support/helper.h\"\n// #include \"up/u.h\" is only a comment\n")
put(up/u.cpp "#include \"up/u.h\"\n  #  include \"low/a.h\"\n#include \"low/b.h\"\n#include \"mid/m.h\"\n")
put(up/missing.cpp "#include \"low/gone.h\"\n")
put(low/looks_up.cpp "#include \"driver/d.h\"\n")
put(tests/driver/d_test.cpp "#include \"driver/d.h\"\n")
put(split/chan.cpp "#include \"split/chan.h\"\n#include \"split/other.h\"\n")
put(split/other.cpp "#include \"split/other.h\"\n#include \"split/chan.h\"\n")

# Own headers, linked folders, same-folder and unknown folders, comments.
run_case(clean FILES pc_low=low/a.h pc_mid=mid/m.cpp pc_split=split/other.cpp test_driver=tests/driver/d_test.cpp
         LINKS test_driver=pc_driver)

# low/ reached only through pc_mid: one line for the file, not one per include.
run_case(indirect
         EXPECT "up/u.cpp includes low/ but pc_up does not link pc_low"
         FILES pc_up=up/u.cpp)

run_case(unexported
         EXPECT "up/missing.cpp includes low/gone.h, which no library exports"
         LINKS pc_up=pc_mid,pc_low
         FILES pc_up=up/missing.cpp)

run_case(driver_from_below
         EXPECT "low/looks_up.cpp includes driver/, which only src/driver, tests/driver and tests/e2e may include"
         FILES pc_low=low/looks_up.cpp)

# The folder shared by two libraries: each header names its own library.
run_case(split_folder
         EXPECT "split/chan.cpp includes split/ but pc_chan does not link pc_split"
         FILES pc_chan=split/chan.cpp pc_split=split/other.cpp)

# pc_low linking pc_up closes the circle low -> up -> mid -> low.
run_case(circle
         EXPECT "pc_low links pc_up, which links pc_low back"
                "pc_mid links pc_low, which links pc_mid back"
                "pc_up links pc_mid, which links pc_up back"
         LINKS pc_low=pc_up
         FILES pc_low=low/a.h)

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} layering case(s) failed")
endif()
