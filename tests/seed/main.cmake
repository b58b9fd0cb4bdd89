# The main database: creation, ledger procedures and balances, register procedures.
if(TARGET mirt_seed_main)
    mirt_add_test(seed_main_test
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/MainDbCreator_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/Ledger_test.cpp ${CMAKE_CURRENT_LIST_DIR}/Registers_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/Crash_test.cpp ${CMAKE_CURRENT_LIST_DIR}/Service_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/Views_test.cpp
        LIBS mirt_test_fb)
    add_dependencies(seed_main_test MIRTDB mirt_post_loop)
    target_compile_definitions(seed_main_test PRIVATE MIRT_TEST_BIN_DIR="${CMAKE_BINARY_DIR}/tests")
endif()
