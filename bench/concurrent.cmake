# Several workplaces saving into one company on a private server.
if(TARGET mirt_save_loop AND TARGET mirt_test_fb)
    add_executable(concurrent_save_bench ${CMAKE_CURRENT_LIST_DIR}/ConcurrentSaveBench.cpp)
    target_include_directories(concurrent_save_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
    target_link_libraries(concurrent_save_bench PRIVATE mirt_test_fb)
    target_compile_definitions(concurrent_save_bench PRIVATE
        MIRT_SAVE_LOOP="$<TARGET_FILE:mirt_save_loop>")
    add_dependencies(concurrent_save_bench mirt_save_loop)
endif()
