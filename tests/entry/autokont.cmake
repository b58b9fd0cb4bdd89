if(TARGET mirt_entry AND TARGET mirt_seed_main AND TARGET mirt_shell_core)
    mirt_add_test(entry_autokont_test SOURCES AutoKont_test.cpp
        LIBS mirt_entry mirt_test_fb Qt6::Widgets Qt6::Test GUI)
endif()
