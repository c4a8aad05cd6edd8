# The layers of the program, kept by the build rather than by habit.
#
# Each subsystem library exports only its own headers: they are linked (or,
# where the file system has no symbolic links, copied) into an include root of
# the library's own, ${CMAKE_BINARY_DIR}/include/<library>/<folder>/, and that
# root is the only include directory the library hands on. `#include
# "pockets/x.h"` therefore compiles only in a target that links pc_pockets,
# directly or through another library.
#
# On top of that, check_layering (part of every build) reads the includes of
# every registered target and fails when one names a folder whose library the
# target does not link itself, when the libraries link each other in a
# circle, or when anything but the driver and its tests includes driver/. See
# cmake/check_layering.cmake for the rules and their messages.

set(PC_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/include)

# pc_export_headers(<library> <folder> <headers...>): gives <library> the
# include root holding exactly <headers> (absolute paths under src/<folder>).
function(pc_export_headers lib folder)
  set(root ${PC_INCLUDE_ROOT}/${lib})
  set(dir ${root}/${folder})
  file(MAKE_DIRECTORY ${dir})
  set(wanted "")
  foreach(header IN LISTS ARGN)
    get_filename_component(name ${header} NAME)
    list(APPEND wanted ${dir}/${name})
    set_property(GLOBAL APPEND PROPERTY PC_LAYER_EXPORTS "${folder}/${name}=${lib}")
    if(IS_SYMLINK ${dir}/${name})
      continue()
    endif()
    file(CREATE_LINK ${header} ${dir}/${name} RESULT linked SYMBOLIC)
    if(NOT linked EQUAL 0)
      # configure_file makes the header a configure dependency, so an edit
      # is copied again before the next build.
      configure_file(${header} ${dir}/${name} COPYONLY)
    endif()
  endforeach()
  # A header that left the library must not stay reachable through its root.
  file(GLOB present LIST_DIRECTORIES false ${dir}/*)
  foreach(entry IN LISTS present)
    if(NOT entry IN_LIST wanted)
      file(REMOVE ${entry})
    endif()
  endforeach()
  get_target_property(type ${lib} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${lib} INTERFACE ${root})
  else()
    target_include_directories(${lib} PUBLIC ${root})
  endif()
endfunction()

# pc_layer_exports(<target> <root>): <target> hands on <root> as an include
# directory of its own (the tests' and tools' support code); every header
# under it is known to the check as <target>'s.
function(pc_layer_exports target root)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${root} ${root}/*.h)
  foreach(header IN LISTS headers)
    set_property(GLOBAL APPEND PROPERTY PC_LAYER_EXPORTS "${header}=${target}")
  endforeach()
endfunction()

# pc_layer_scan(<target> <files...>): the check reads the includes of <files>
# against the libraries <target> links.
function(pc_layer_scan target)
  set_property(GLOBAL APPEND PROPERTY PC_LAYER_TARGETS ${target})
  set_property(GLOBAL APPEND PROPERTY PC_LAYER_FILES_${target} ${ARGN})
endfunction()

# pc_layer_scan_dir(<target> <dir>): every source and header directly in <dir>.
function(pc_layer_scan_dir target dir)
  file(GLOB files CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  pc_layer_scan(${target} ${files})
endfunction()

# Called once at the end of the top-level CMakeLists, when every target and
# link line is known: writes the manifest and the check_layering target.
function(pc_layer_check)
  get_property(targets GLOBAL PROPERTY PC_LAYER_TARGETS)
  list(REMOVE_DUPLICATES targets)
  get_property(exports GLOBAL PROPERTY PC_LAYER_EXPORTS)
  set(libraries "")
  foreach(entry IN LISTS exports)
    string(REGEX REPLACE "^.*=" "" lib "${entry}")
    list(APPEND libraries ${lib})
  endforeach()
  list(REMOVE_DUPLICATES libraries)
  set(manifest "set(PC_SOURCE_ROOT \"${PROJECT_SOURCE_DIR}\")\n")
  string(APPEND manifest "set(PC_LAYER_EXPORTS \"${exports}\")\n")
  string(APPEND manifest "set(PC_LAYER_LIBRARIES \"${libraries}\")\n")
  set(scanned "")
  foreach(target IN LISTS targets libraries)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(links ${target} LINK_LIBRARIES)
    endif()
    if(NOT links)
      set(links "")
    endif()
    string(APPEND manifest "set(PC_LAYER_LINKS_${target} \"${links}\")\n")
  endforeach()
  foreach(target IN LISTS targets)
    get_property(files GLOBAL PROPERTY PC_LAYER_FILES_${target})
    list(REMOVE_DUPLICATES files)
    list(APPEND scanned ${files})
    string(APPEND manifest "set(PC_LAYER_FILES_${target} \"${files}\")\n")
  endforeach()
  string(APPEND manifest "set(PC_LAYER_TARGETS \"${targets}\")\n")
  set(manifest_file ${CMAKE_BINARY_DIR}/layering_manifest.cmake)
  file(CONFIGURE OUTPUT ${manifest_file} CONTENT "${manifest}" @ONLY)
  set(stamp ${CMAKE_BINARY_DIR}/layering.checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DPC_LAYER_MANIFEST=${manifest_file} -P ${PROJECT_SOURCE_DIR}/cmake/check_layering.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${PROJECT_SOURCE_DIR}/cmake/check_layering.cmake ${manifest_file} ${scanned}
    COMMENT "Checking that every include stays within the libraries its target links"
    VERBATIM)
  add_custom_target(check_layering ALL DEPENDS ${stamp})
  # The check runs before anything compiles, so a broken layer is named
  # before the compiler reports a missing header.
  foreach(target IN LISTS targets)
    add_dependencies(${target} check_layering)
  endforeach()
endfunction()
