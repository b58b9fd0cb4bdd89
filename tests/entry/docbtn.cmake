if(TARGET mirt_seed_main AND TARGET mirt_shell_core)
    mirt_add_test(entry_docpick_test SOURCES DocPick_test.cpp
        LIBS mirt_entry_core mirt_test_fb Qt6::Widgets)
endif()
if(TARGET mirt_entry AND TARGET mirt_seed_main)
    mirt_add_test(entry_docform_test SOURCES EntryDocForm_test.cpp
        LIBS mirt_entry mirt_test_fb Qt6::Widgets Qt6::Test GUI)
endif()
if(TARGET mirt_seed_main AND TARGET mirt_shell_core AND TARGET mirt_syspar)
    mirt_add_test(entry_docload_test SOURCES DocLoad_test.cpp
        LIBS mirt_entry_core mirt_syspar mirt_test_fb Qt6::Widgets)
endif()
