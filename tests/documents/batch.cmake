if(TARGET mirt_batch_core AND TARGET mirt_seed_main AND TARGET mirt_syspar)
    mirt_add_test(documents_entrview_test SOURCES EntrView_test.cpp
        LIBS mirt_batch_core mirt_syspar mirt_test_fb mirt_seed_work Qt6::Widgets)
endif()
if(TARGET mirt_batch_core AND TARGET mirt_seed_main AND TARGET mirt_syspar)
    mirt_add_test(documents_entrviewsave_test SOURCES EntrViewSave_test.cpp
        LIBS mirt_batch_core mirt_syspar mirt_test_fb mirt_seed_work Qt6::Widgets)
endif()
if(TARGET mirt_batch_features AND TARGET mirt_shell_ui AND TARGET mirt_seed_main)
    mirt_add_test(documents_entrviewform_test SOURCES EntrViewForm_test.cpp
        LIBS mirt_batch_features mirt_syspar mirt_shell_ui mirt_test_fb mirt_seed_work Qt6::Test
        GUI)
endif()
if(TARGET mirt_batch_features AND TARGET mirt_shell_ui AND TARGET mirt_seed_main)
    mirt_add_test(documents_entrviewcopy_test SOURCES EntrViewCopy_test.cpp
        LIBS mirt_batch_features mirt_syspar mirt_shell_ui mirt_test_fb mirt_seed_work Qt6::Test
        GUI)
endif()
if(TARGET mirt_batch_features AND TARGET mirt_shell_ui AND TARGET mirt_seed_main)
    mirt_add_test(documents_closeguard_test SOURCES CloseGuard_test.cpp
        LIBS mirt_batch_features mirt_syspar mirt_shell_ui mirt_test_fb mirt_seed_work Qt6::Test
        GUI)
endif()
