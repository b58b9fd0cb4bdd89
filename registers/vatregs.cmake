# Posting schemes, bank accounts, EU VAT rates and VAT operation codes: the engines (no
# screen); their forms are in vatforms.cmake.
add_library(mirt_vatregs STATIC
    ${CMAKE_CURRENT_LIST_DIR}/DDSOperDat.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DDSStavDat.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BankDat.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OperDat.cpp)
target_include_directories(mirt_vatregs PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(mirt_vatregs PUBLIC mirt_syspar mirt_datapacket MirtLibQt Qt6::Core)
if(TARGET mirt_db)
    target_sources(mirt_vatregs PRIVATE ${CMAKE_CURRENT_LIST_DIR}/VatRegsDb.cpp)
    target_link_libraries(mirt_vatregs PUBLIC mirt_db Qt6::Sql)
endif()

