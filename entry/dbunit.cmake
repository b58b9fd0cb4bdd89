# The posting data module needs the main database and the shell's session globals.
if(TARGET mirt_db AND TARGET mirt_shell_core)
    target_sources(mirt_entry_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DBUnit.h
        ${CMAKE_CURRENT_LIST_DIR}/DBUnit.cpp
        ${CMAKE_CURRENT_LIST_DIR}/EntryDb.h ${CMAKE_CURRENT_LIST_DIR}/EntryDb.cpp
        ${CMAKE_CURRENT_LIST_DIR}/EntryDoc.h ${CMAKE_CURRENT_LIST_DIR}/EntryDoc.cpp
        ${CMAKE_CURRENT_LIST_DIR}/EntrySlDoc.h ${CMAKE_CURRENT_LIST_DIR}/EntrySlDoc.cpp)
    target_link_libraries(mirt_entry_core PUBLIC mirt_db mirt_shell_core)
endif()
