# Chart of accounts: account structure and restructuring, the chart editors and print, the
# account choosers, special accounts and account groups. mirt_registers_core is the engine
# (no screen), mirt_registers the forms.
if(NOT TARGET mirt_lookup_core)
    return()
endif()
add_library(mirt_registers_core STATIC
    ${CMAKE_CURRENT_LIST_DIR}/SmetStru.h ${CMAKE_CURRENT_LIST_DIR}/SmetStru.cpp)
target_include_directories(mirt_registers_core PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(mirt_registers_core PUBLIC mirt_lookup_core)
if(TARGET mirt_db)
    target_sources(mirt_registers_core PRIVATE
        ${CMAKE_CURRENT_LIST_DIR}/SmetDM.h ${CMAKE_CURRENT_LIST_DIR}/SmetDM.cpp
        ${CMAKE_CURRENT_LIST_DIR}/SmetPlanDat.h ${CMAKE_CURRENT_LIST_DIR}/SmetPlanDat.cpp)
    target_link_libraries(mirt_registers_core PUBLIC mirt_db)
endif()
