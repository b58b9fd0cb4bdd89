# The VAT return: mirt_vat_dekl is its engine (the month storage, the computation, the
# return and VIES files, the start data, the month closing; Qt Core/Sql only).
add_library(mirt_vat_dekl STATIC
    ${CMAKE_CURRENT_LIST_DIR}/DeklMoney.h ${CMAKE_CURRENT_LIST_DIR}/DeklMoney.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DeklCalc.h ${CMAKE_CURRENT_LIST_DIR}/DeklCalc.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DeklData.h ${CMAKE_CURRENT_LIST_DIR}/DeklData.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DeklProcess.h ${CMAKE_CURRENT_LIST_DIR}/DeklProcess.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DeklFile.h ${CMAKE_CURRENT_LIST_DIR}/DeklFile.cpp)
target_include_directories(mirt_vat_dekl PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(mirt_vat_dekl PUBLIC mirt_vat_core)
