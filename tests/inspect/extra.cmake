# The inspector tests run the classifier and the inspector executables on
# the bundled example and on the small real part in inspect/data.
target_compile_definitions(test_inspect PRIVATE
  PC_EXECUTABLE="$<TARGET_FILE:pocket-classifier>"
  PC_INSPECT_EXECUTABLE="$<TARGET_FILE:pocket-inspect>"
  PC_EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples"
  PC_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  PC_INSPECT_DATA="${CMAKE_CURRENT_SOURCE_DIR}/inspect/data"
  PC_BANNER_VERSION=${PC_BANNER_VERSION})
target_sources(test_inspect PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/e2e/e2e_support.cpp
               ${CMAKE_CURRENT_SOURCE_DIR}/inspect/inspect_test_support.cpp)
add_dependencies(test_inspect pocket-classifier pocket-inspect)
# The picture tests parse the SVG with expat where it is installed.
find_package(EXPAT QUIET)
if(EXPAT_FOUND AND NOT WIN32)
  target_sources(test_inspect PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/inspect/svg_picture_check.cpp)
  target_link_libraries(test_inspect PRIVATE EXPAT::EXPAT)
else()
  message(STATUS "inspector picture tests left out: expat not found (libexpat1-dev)")
endif()
