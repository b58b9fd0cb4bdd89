# The automatic posting and closing by scheme, one engine for the entry form and the batch editor.
if(TARGET mirt_db AND TARGET mirt_shell_core AND TARGET mirt_lookup_core)
    target_sources(mirt_entry_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/AutoKont.h
        ${CMAKE_CURRENT_LIST_DIR}/AutoKont.cpp ${CMAKE_CURRENT_LIST_DIR}/EntryAutoKont.cpp)
endif()
