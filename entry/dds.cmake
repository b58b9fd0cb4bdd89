# The VAT journal dialog (engine and form) and the save and delete of a document.
if(TARGET mirt_db AND TARGET mirt_shell_core AND TARGET mirt_lookup_core)
    target_sources(mirt_entry_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DDS.h
        ${CMAKE_CURRENT_LIST_DIR}/DDS.cpp
        ${CMAKE_CURRENT_LIST_DIR}/DocSave.h ${CMAKE_CURRENT_LIST_DIR}/DocSave.cpp)
    target_link_libraries(mirt_entry_core PUBLIC mirt_lookup_core mirt_regdb)
endif()
