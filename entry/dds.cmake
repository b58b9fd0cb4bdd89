# The VAT journal dialog (engine and form) and the save and delete of a document.
if(TARGET mirt_db AND TARGET mirt_shell_core AND TARGET mirt_lookup_core)
    target_sources(mirt_entry_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DDS.h
        ${CMAKE_CURRENT_LIST_DIR}/DDS.cpp
        ${CMAKE_CURRENT_LIST_DIR}/DocSave.h ${CMAKE_CURRENT_LIST_DIR}/DocSave.cpp
        ${CMAKE_CURRENT_LIST_DIR}/PostingWrite.h ${CMAKE_CURRENT_LIST_DIR}/PostingWrite.cpp)
    target_link_libraries(mirt_entry_core PUBLIC mirt_lookup_core mirt_regdb)
endif()
if(TARGET mirt_regforms AND TARGET mirt_entry_core)
    add_library(mirt_entry_dds_ui STATIC ${CMAKE_CURRENT_LIST_DIR}/DDSForm.h
        ${CMAKE_CURRENT_LIST_DIR}/DDSForm.cpp)
    set_target_properties(mirt_entry_dds_ui PROPERTIES AUTOMOC ON)
    target_include_directories(mirt_entry_dds_ui PUBLIC ${CMAKE_CURRENT_LIST_DIR})
    target_link_libraries(mirt_entry_dds_ui PUBLIC mirt_entry_core mirt_regforms mirt_widgets Qt6::Widgets)
endif()
