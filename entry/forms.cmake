# The forms of the entry form set on the register choosers.
if(TARGET Qt6::Widgets AND TARGET mirt_registers AND TARGET mirt_regforms AND TARGET mirt_db
   AND TARGET mirt_shell_core)
    add_library(mirt_entry STATIC
        ${CMAKE_CURRENT_LIST_DIR}/Entry.h ${CMAKE_CURRENT_LIST_DIR}/Entry.cpp
        ${CMAKE_CURRENT_LIST_DIR}/EntrySl.h ${CMAKE_CURRENT_LIST_DIR}/EntrySl.cpp)
    set_target_properties(mirt_entry PROPERTIES AUTOMOC ON)
    target_link_libraries(mirt_entry PUBLIC mirt_entry_core mirt_registers mirt_regforms mirt_widgets
        mirt_entry_dds_ui Qt6::Widgets)
endif()
