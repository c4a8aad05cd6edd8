# The inspector tests run the classifier and the inspector executables on
# the bundled example and on the small real part in inspect/data.
target_compile_definitions(test_inspect PRIVATE
  PC_EXECUTABLE="$<TARGET_FILE:pocket-classifier>"
  PC_INSPECT_EXECUTABLE="$<TARGET_FILE:pocket-inspect>"
  PC_EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples"
  PC_INSPECT_DATA="${CMAKE_CURRENT_SOURCE_DIR}/inspect/data"
  PC_BANNER_VERSION=${PC_BANNER_VERSION})
if(NOT WIN32)
  target_sources(test_inspect PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/e2e/e2e_support.cpp
                 ${CMAKE_CURRENT_SOURCE_DIR}/inspect/inspect_test_support.cpp)
  add_dependencies(test_inspect pocket-classifier pocket-inspect)
endif()
