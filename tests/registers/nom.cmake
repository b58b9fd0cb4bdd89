if(TARGET mirt_nomrules AND TARGET mirt_local)
    mirt_add_test(nomrules_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/NomRules_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/AutoNumb_test.cpp LIBS mirt_nomrules mirt_local)
endif()
# The database fixture (tests/support) joins after this folder: check what it is built from.
if(TARGET mirt_nom AND TARGET mirt_seed_main)
    mirt_add_test(nom_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/Nom_test.cpp
        LIBS mirt_nom mirt_test_fb mirt_local)
endif()
if(TARGET mirt_nomforms AND TARGET mirt_seed_main)
    mirt_add_test(nomform_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/NomForm_test.cpp
        LIBS mirt_nomforms mirt_test_fb Qt6::Test GUI)
endif()
