# A second process that contends for the zone lock.
add_executable(pc_lock_contender ${CMAKE_CURRENT_LIST_DIR}/lock_contender_main.cpp)
target_compile_options(pc_lock_contender PRIVATE ${PC_WARNINGS})
target_link_libraries(pc_lock_contender PRIVATE pc_zonedb pc_test_support)
pc_layer_scan(pc_lock_contender ${CMAKE_CURRENT_LIST_DIR}/lock_contender_main.cpp)
add_dependencies(test_zonedb pc_lock_contender)
target_compile_definitions(test_zonedb PRIVATE PC_LOCK_CONTENDER="$<TARGET_FILE:pc_lock_contender>")
