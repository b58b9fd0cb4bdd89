if(TARGET mirt_syspar AND TARGET mirt_seed_main)
    mirt_add_test(ddstables_test SOURCES DDSTables_test.cpp LIBS mirt_syspar mirt_test_fb)
endif()
