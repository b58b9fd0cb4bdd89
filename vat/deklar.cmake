# The VAT return: mirt_vat_dekl is its engine (the month storage, the computation, the
# return and VIES files, the start data, the month closing; Qt Core/Sql only).
add_library(mirt_vat_dekl STATIC
    ${CMAKE_CURRENT_LIST_DIR}/DeklMoney.h ${CMAKE_CURRENT_LIST_DIR}/DeklMoney.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DeklCalc.h ${CMAKE_CURRENT_LIST_DIR}/DeklCalc.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DeklData.h ${CMAKE_CURRENT_LIST_DIR}/DeklData.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DeklProcess.h ${CMAKE_CURRENT_LIST_DIR}/DeklProcess.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DeklFile.h ${CMAKE_CURRENT_LIST_DIR}/DeklFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DeklStart.h ${CMAKE_CURRENT_LIST_DIR}/DeklStart.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DeklClose.h ${CMAKE_CURRENT_LIST_DIR}/DeklClose.cpp)
target_include_directories(mirt_vat_dekl PUBLIC ${CMAKE_CURRENT_LIST_DIR}
    PRIVATE ${PROJECT_SOURCE_DIR}/registers)
target_link_libraries(mirt_vat_dekl PUBLIC mirt_vat_core mirt_syspar mirt_datapacket)

# The forms of the VAT return and the main window's action "DDSSprDekl".
if(TARGET Qt6::Widgets AND TARGET mirt_lookup AND TARGET mirt_shell_core AND TARGET mirt_report)
    add_library(mirt_vat_dekl_forms STATIC
        ${CMAKE_CURRENT_LIST_DIR}/Deklar.h ${CMAKE_CURRENT_LIST_DIR}/Deklar.cpp
        ${CMAKE_CURRENT_LIST_DIR}/DeklStartForm.h ${CMAKE_CURRENT_LIST_DIR}/DeklStartForm.cpp
        ${CMAKE_CURRENT_LIST_DIR}/DeklDDS.h ${CMAKE_CURRENT_LIST_DIR}/DeklDDS.cpp
        ${CMAKE_CURRENT_LIST_DIR}/RepDekl.h ${CMAKE_CURRENT_LIST_DIR}/RepDekl.cpp)
    set_target_properties(mirt_vat_dekl_forms PROPERTIES AUTOMOC ON)
    target_link_libraries(mirt_vat_dekl_forms PUBLIC mirt_vat_dekl mirt_lookup mirt_shell_core
        mirt_shell_ui mirt_report Qt6::Widgets)
    if(TARGET MIRTUZA5)
        target_link_libraries(MIRTUZA5 PRIVATE mirt_vat_dekl_forms)
    endif()
endif()
