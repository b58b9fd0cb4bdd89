# Chart of accounts and the lookup component.
if(TARGET mirt_registers_core)
    mirt_add_test(smetstru_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/SmetStru_test.cpp
        LIBS mirt_registers_core)
endif()
if(TARGET mirt_lookup)
    mirt_add_test(lookup_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/lookup/LookupModel_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/lookup/LookupDialog_test.cpp LIBS mirt_lookup Qt6::Test GUI)
endif()
if(TARGET mirt_registers_core AND TARGET mirt_db AND TARGET mirt_seed_main)
    mirt_add_test(smetdm_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/SmetDM_test.cpp
        LIBS mirt_registers_core mirt_test_fb)
endif()
if(TARGET mirt_registers_core AND TARGET mirt_db AND TARGET mirt_seed_main)
    mirt_add_test(smetplan_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/SmetPlanDat_test.cpp
        LIBS mirt_registers_core mirt_test_fb)
endif()
if(TARGET mirt_registers AND TARGET mirt_seed_main)
    mirt_add_test(chartforms_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/ChartForms_test.cpp
        LIBS mirt_registers mirt_test_fb Qt6::Test GUI)
endif()
