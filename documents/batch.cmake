# The batch editor: its engine (work tables, filter and loading, grids' rules, validation, save
# and delete through the entry form's writers) and its form.
if(TARGET mirt_entry_core AND TARGET mirt_db AND TARGET mirt_shell_core)
    add_library(mirt_batch_core STATIC EntrView.h EntrView.cpp EntrViewSave.h EntrViewSave.cpp)
    target_include_directories(mirt_batch_core PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(mirt_batch_core PUBLIC mirt_entry_core mirt_datapacket mirt_db
        mirt_shell_core Qt6::Sql)
endif()
