if(TARGET mirt_seed_main AND TARGET mirt_shell_core)
    mirt_add_test(entry_dbunit_test SOURCES DBUnit_test.cpp
        LIBS mirt_entry_core mirt_test_fb Qt6::Widgets)
endif()
if(TARGET mirt_seed_main AND TARGET mirt_shell_core)
    mirt_add_test(entry_doc_test SOURCES EntryDoc_test.cpp
        LIBS mirt_entry_core mirt_test_fb Qt6::Widgets)
endif()
