# The engines of the currency and stock sub-forms (quantity lines of a posting row).
if(TARGET mirt_db AND TARGET mirt_shell_core AND TARGET mirt_lookup_core)
    target_sources(mirt_entry_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/EntryQuant.h
        ${CMAKE_CURRENT_LIST_DIR}/EntryQuant.cpp
        ${CMAKE_CURRENT_LIST_DIR}/EntryLines.h ${CMAKE_CURRENT_LIST_DIR}/EntryLines.cpp
        ${CMAKE_CURRENT_LIST_DIR}/EntryVDoc.h ${CMAKE_CURRENT_LIST_DIR}/EntryVDoc.cpp
        ${CMAKE_CURRENT_LIST_DIR}/EntryMDoc.h ${CMAKE_CURRENT_LIST_DIR}/EntryMDoc.cpp
        ${CMAKE_CURRENT_LIST_DIR}/EntryDocQuant.cpp)
endif()
