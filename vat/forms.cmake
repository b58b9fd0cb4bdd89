# The VAT journals feature: the journals dialog, the purchase and sales ledger views with their
# prints (print layouts, the DOS print from the templates, Excel and Word) and the journal
# analysis. mirt_vat_ledger_core holds the engines (Qt Core/Sql), mirt_vat_ledger the output
# and the forms.
add_library(mirt_vat_ledger_core STATIC
    ${CMAKE_CURRENT_LIST_DIR}/DnevJournal.h ${CMAKE_CURRENT_LIST_DIR}/DnevJournal.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AnalDDS.h ${CMAKE_CURRENT_LIST_DIR}/AnalDDS.cpp)
target_link_libraries(mirt_vat_ledger_core PUBLIC mirt_vat_core mirt_mask)

# The DOS print templates of the ledgers are shipped beside the program.
foreach(tpl DNEVPOK.FRM DNEVPROD.FRM)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/templates/${tpl} ${MIRT_BIN_DIR}/${tpl} COPYONLY)
endforeach()

if(NOT TARGET Qt6::Widgets OR NOT TARGET mirt_output)
    return()
endif()
add_library(mirt_vat_ledger STATIC
    ${CMAKE_CURRENT_LIST_DIR}/DnevDos.h ${CMAKE_CURRENT_LIST_DIR}/DnevDos.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DnevRep.h ${CMAKE_CURRENT_LIST_DIR}/DnevRep.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DnevPok.h ${CMAKE_CURRENT_LIST_DIR}/DnevPok.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DnevForm.h ${CMAKE_CURRENT_LIST_DIR}/DnevForm.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AnalDDSForm.h ${CMAKE_CURRENT_LIST_DIR}/AnalDDSForm.cpp)
set_target_properties(mirt_vat_ledger PROPERTIES AUTOMOC ON)
target_link_libraries(mirt_vat_ledger PUBLIC mirt_widgets mirt_shell_ui)
target_link_libraries(mirt_vat_ledger PUBLIC mirt_vat_ledger_core mirt_output Qt6::Widgets
    Qt6::Gui)

# The main window's actions of the VAT journals.
if(TARGET mirt_regforms AND TARGET mirt_shell_core)
    add_library(mirt_vat_ledger_features STATIC ${CMAKE_CURRENT_LIST_DIR}/LedgerFeatures.cpp)
    target_link_libraries(mirt_vat_ledger_features PUBLIC mirt_vat_ledger mirt_regforms
        mirt_shell_core)
    if(TARGET MIRTUZA5)
        target_link_libraries(MIRTUZA5 PRIVATE mirt_vat_ledger_features)
    endif()
endif()
