if(TARGET mirt_syspar AND TARGET mirt_seed_main)
    mirt_add_test(ddstables_test SOURCES DDSTables_test.cpp LIBS mirt_syspar mirt_test_fb)
endif()
if(TARGET mirt_syspar_ui AND TARGET mirt_seed_main)
    mirt_add_test(sysparform_test SOURCES SysParForm_test.cpp
        LIBS mirt_syspar_ui mirt_test_fb mirt_local mirt_seed_work Qt6::Test GUI)
endif()
