# The document picker, the loading of a stored document, the quantity-line copies and the
# document's prints.
if(TARGET mirt_db AND TARGET mirt_shell_core)
    target_sources(mirt_entry_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DocPick.h
        ${CMAKE_CURRENT_LIST_DIR}/DocPick.cpp
        ${CMAKE_CURRENT_LIST_DIR}/DocLoad.h ${CMAKE_CURRENT_LIST_DIR}/DocLoad.cpp
        ${CMAKE_CURRENT_LIST_DIR}/DocButtons.h ${CMAKE_CURRENT_LIST_DIR}/DocButtons.cpp)
endif()
if(TARGET mirt_entry AND TARGET mirt_report)
    target_link_libraries(mirt_entry PUBLIC mirt_report)
    target_sources(mirt_entry PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DocPrint.h
        ${CMAKE_CURRENT_LIST_DIR}/DocPrint.cpp
        ${CMAKE_CURRENT_LIST_DIR}/EntryDocForm.h
        ${CMAKE_CURRENT_LIST_DIR}/EntryDocForm.cpp
        ${CMAKE_CURRENT_LIST_DIR}/TwoListDialog.h ${CMAKE_CURRENT_LIST_DIR}/TwoListDialog.cpp)
endif()
