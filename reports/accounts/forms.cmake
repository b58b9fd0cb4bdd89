# The forms of the account statements and their outputs, and the main window's actions.
if(NOT TARGET mirt_output OR NOT TARGET mirt_registers OR NOT TARGET mirt_entry
   OR NOT TARGET mirt_shell_ui OR NOT TARGET mirt_chrono)
    return()
endif()
add_library(mirt_accounts_out STATIC
    ${CMAKE_CURRENT_LIST_DIR}/DocOut.h ${CMAKE_CURRENT_LIST_DIR}/DocOut.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AnDocOut.h ${CMAKE_CURRENT_LIST_DIR}/AnDocOut.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AnalOut.h ${CMAKE_CURRENT_LIST_DIR}/AnalOut.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SprGlavOut.h ${CMAKE_CURRENT_LIST_DIR}/SprGlavOut.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ObOut.h ${CMAKE_CURRENT_LIST_DIR}/ObOut.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RptOborM.h ${CMAKE_CURRENT_LIST_DIR}/RptOborM.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RptJur.h ${CMAKE_CURRENT_LIST_DIR}/RptJur.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RptRef.h ${CMAKE_CURRENT_LIST_DIR}/RptRef.cpp)
target_link_libraries(mirt_accounts_out PUBLIC mirt_accounts_core mirt_output)

add_library(mirt_accounts STATIC
    ${CMAKE_CURRENT_LIST_DIR}/AnalSheetForm.h ${CMAKE_CURRENT_LIST_DIR}/AnalSheetForm.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SprAnDateForm.h ${CMAKE_CURRENT_LIST_DIR}/SprAnDateForm.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SprAnalForm.h ${CMAKE_CURRENT_LIST_DIR}/SprAnalForm.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SprGlavForm.h ${CMAKE_CURRENT_LIST_DIR}/SprGlavForm.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DocSort.h ${CMAKE_CURRENT_LIST_DIR}/DocSort.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SprOborForm.h ${CMAKE_CURRENT_LIST_DIR}/SprOborForm.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SprOborMForm.h ${CMAKE_CURRENT_LIST_DIR}/SprOborMForm.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SmetJurForm.h ${CMAKE_CURRENT_LIST_DIR}/SmetJurForm.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SheetRun.h ${CMAKE_CURRENT_LIST_DIR}/SheetRun.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SheetGrid.h ${CMAKE_CURRENT_LIST_DIR}/SheetGrid.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HelpAnal.h ${CMAKE_CURRENT_LIST_DIR}/HelpAnal.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SprRefForm.h ${CMAKE_CURRENT_LIST_DIR}/SprRefForm.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AccountsFeatures.cpp)
set_target_properties(mirt_accounts PROPERTIES AUTOMOC ON)
target_link_libraries(mirt_accounts PUBLIC mirt_accounts_out mirt_registers mirt_regforms mirt_entry
    mirt_shell_ui mirt_chrono Qt6::Widgets)
if(TARGET MIRTUZA5)
    target_link_libraries(MIRTUZA5 PRIVATE mirt_accounts)
endif()
