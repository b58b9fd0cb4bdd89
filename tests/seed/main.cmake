# The main database: creation, ledger procedures and balances, register procedures.
if(TARGET mirt_seed_main)
    mirt_add_test(seed_main_test
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/MainDbCreator_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/Ledger_test.cpp ${CMAKE_CURRENT_LIST_DIR}/Registers_test.cpp
        LIBS mirt_test_fb)
    add_dependencies(seed_main_test MIRTDB)
endif()
