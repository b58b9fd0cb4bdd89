if(TARGET mirt_entry AND TARGET mirt_seed_main)
    mirt_add_test(entry_forms_test SOURCES EntryForm_test.cpp
        LIBS mirt_entry mirt_test_fb Qt6::Widgets Qt6::Test GUI)
endif()
if(TARGET mirt_entry AND TARGET mirt_seed_main)
    mirt_add_test(entry_keys_test SOURCES EntryKeys_test.cpp
        LIBS mirt_entry mirt_test_fb Qt6::Widgets Qt6::Test GUI)
endif()
if(TARGET mirt_entry AND TARGET mirt_seed_main)
    mirt_add_test(entry_commands_test SOURCES EntryCommands_test.cpp
        LIBS mirt_entry mirt_test_fb Qt6::Widgets Qt6::Test GUI)
endif()
if(TARGET mirt_entry AND TARGET mirt_seed_main AND TARGET mirt_vat_ledger_core AND TARGET mirt_vat_dekl)
    mirt_add_test(entry_protocol_test SOURCES EntryProtocol_test.cpp
        LIBS mirt_entry mirt_vat_core mirt_vat_ledger_core mirt_vat_dekl mirt_test_fb
        Qt6::Widgets Qt6::Test GUI)
endif()
