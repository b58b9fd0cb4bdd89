if(TARGET mirt_nomrules AND TARGET mirt_local)
    mirt_add_test(nomrules_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/NomRules_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/AutoNumb_test.cpp LIBS mirt_nomrules mirt_local)
endif()
