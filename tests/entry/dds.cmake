if(TARGET mirt_seed_main AND TARGET mirt_shell_core AND TARGET mirt_syspar)
    mirt_add_test(entry_dds_test SOURCES DDS_test.cpp
        LIBS mirt_entry_core mirt_syspar mirt_test_fb Qt6::Widgets)
endif()
if(TARGET mirt_seed_main AND TARGET mirt_shell_core AND TARGET mirt_syspar)
    mirt_add_test(entry_docsave_test SOURCES DocSave_test.cpp
        LIBS mirt_entry_core mirt_syspar mirt_test_fb Qt6::Widgets)
endif()
if(TARGET mirt_entry_dds_ui AND TARGET mirt_seed_main AND TARGET mirt_syspar)
    mirt_add_test(entry_ddsform_test SOURCES DDSForm_test.cpp
        LIBS mirt_entry_dds_ui mirt_syspar mirt_test_fb Qt6::Widgets Qt6::Test GUI)
endif()
