# The database fixture (tests/support) joins after this folder: test for what it needs.
if(TARGET mirt_regdb AND TARGET mirt_seed_main)
    mirt_add_test(regdb_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/RegDb_test.cpp
        LIBS mirt_regdb mirt_test_fb Qt6::Sql)
endif()
if(TARGET mirt_regprint)
    mirt_add_test(regprint_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/RegPrint_test.cpp
        LIBS mirt_regprint Qt6::Widgets GUI)
endif()
if(TARGET mirt_regforms AND TARGET mirt_seed_main)
    mirt_add_test(regforms_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/RegForms_test.cpp
        LIBS mirt_regforms mirt_test_fb Qt6::Widgets Qt6::Test GUI)
endif()
