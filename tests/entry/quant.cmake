if(TARGET mirt_seed_main AND TARGET mirt_shell_core AND TARGET mirt_lookup_core AND TARGET mirt_syspar)
    mirt_add_test(entry_quant_test SOURCES EntryQuant_test.cpp
        LIBS mirt_entry_core mirt_syspar mirt_test_fb Qt6::Widgets)
endif()
if(TARGET mirt_entry AND TARGET mirt_seed_main)
    mirt_add_test(entry_quantforms_test SOURCES QuantForms_test.cpp
        LIBS mirt_entry mirt_test_fb Qt6::Test GUI)
endif()
