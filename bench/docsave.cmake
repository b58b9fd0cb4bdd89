# Save of a full document from the entry form (needs the test fixture's chart).
if(TARGET mirt_entry_core AND TARGET mirt_test_fb)
    add_executable(docsave_bench ${CMAKE_CURRENT_LIST_DIR}/DocSaveBench.cpp)
    target_include_directories(docsave_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR})
    target_link_libraries(docsave_bench PRIVATE mirt_entry_core mirt_test_fb)
endif()
