# The forms over the engine and the main window's actions.
if(TARGET Qt6::Widgets AND TARGET mirt_entry AND TARGET mirt_output AND TARGET mirt_lookup
   AND TARGET mirt_widgets)
    add_library(mirt_balances STATIC
        ${CMAKE_CURRENT_LIST_DIR}/OpeningForm.h ${CMAKE_CURRENT_LIST_DIR}/OpeningForm.cpp
        ${CMAKE_CURRENT_LIST_DIR}/OpeningGrid.h ${CMAKE_CURRENT_LIST_DIR}/OpeningGrid.cpp
        ${CMAKE_CURRENT_LIST_DIR}/Salda.h
        ${CMAKE_CURRENT_LIST_DIR}/BalPrint.h ${CMAKE_CURRENT_LIST_DIR}/BalPrint.cpp
        ${CMAKE_CURRENT_LIST_DIR}/OpeningRep.h ${CMAKE_CURRENT_LIST_DIR}/OpeningRep.cpp
        ${CMAKE_CURRENT_LIST_DIR}/Razceti.h ${CMAKE_CURRENT_LIST_DIR}/Razceti.cpp
        ${CMAKE_CURRENT_LIST_DIR}/RazcPrint.h ${CMAKE_CURRENT_LIST_DIR}/RazcPrint.cpp
        ${CMAKE_CURRENT_LIST_DIR}/KursRazl.h ${CMAKE_CURRENT_LIST_DIR}/KursRazl.cpp
        ${CMAKE_CURRENT_LIST_DIR}/KursRazlRep.h ${CMAKE_CURRENT_LIST_DIR}/KursRazlRep.cpp)
    set_target_properties(mirt_balances PROPERTIES AUTOMOC ON)
    target_link_libraries(mirt_balances PUBLIC mirt_balances_core mirt_entry mirt_output
        mirt_lookup mirt_widgets Qt6::Widgets)
    add_library(mirt_balances_features STATIC ${CMAKE_CURRENT_LIST_DIR}/BalFeatures.cpp)
    # The account's sheet by documents is a statement of its own folder, added after this one.
    target_link_libraries(mirt_balances_features PUBLIC mirt_balances mirt_shell_core mirt_accounts
        mirt_regforms)
    if(TARGET MIRTUZA5)
        target_link_libraries(MIRTUZA5 PRIVATE mirt_balances_features)
    endif()
endif()
