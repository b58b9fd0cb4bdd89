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
if(TARGET mirt_db)
    target_sources(mirt_registers_core PRIVATE
        ${CMAKE_CURRENT_LIST_DIR}/ChartSession.h ${CMAKE_CURRENT_LIST_DIR}/ChartSession.cpp
        ${CMAKE_CURRENT_LIST_DIR}/KeyTableDat.h ${CMAKE_CURRENT_LIST_DIR}/KeyTableDat.cpp)
endif()

# The forms: the account, item and analytic-type choosers, the chart editors and print, the
# account check list, special accounts and groups.
if(TARGET mirt_lookup AND TARGET mirt_db AND TARGET mirt_nom AND TARGET mirt_report)
    add_library(mirt_registers STATIC
        ${CMAKE_CURRENT_LIST_DIR}/HelpSmet.h ${CMAKE_CURRENT_LIST_DIR}/HelpSmet.cpp
        ${CMAKE_CURRENT_LIST_DIR}/HelpNom.h ${CMAKE_CURRENT_LIST_DIR}/HelpNom.cpp
        ${CMAKE_CURRENT_LIST_DIR}/Help.h ${CMAKE_CURRENT_LIST_DIR}/Help.cpp
        ${CMAKE_CURRENT_LIST_DIR}/SelSmet.h ${CMAKE_CURRENT_LIST_DIR}/SelSmet.cpp
        ${CMAKE_CURRENT_LIST_DIR}/KeyTableForm.h ${CMAKE_CURRENT_LIST_DIR}/KeyTableForm.cpp
        ${CMAKE_CURRENT_LIST_DIR}/RptSmet.h ${CMAKE_CURRENT_LIST_DIR}/RptSmet.cpp
        ${CMAKE_CURRENT_LIST_DIR}/SmetPlan.h ${CMAKE_CURRENT_LIST_DIR}/SmetPlan.cpp
        ${CMAKE_CURRENT_LIST_DIR}/SmetTbl.h ${CMAKE_CURRENT_LIST_DIR}/SmetTbl.cpp
        ${CMAKE_CURRENT_LIST_DIR}/ChartForms.h ${CMAKE_CURRENT_LIST_DIR}/ChartForms.cpp)
    set_target_properties(mirt_registers PROPERTIES AUTOMOC ON)
    target_include_directories(mirt_registers PUBLIC ${CMAKE_CURRENT_LIST_DIR})
    target_link_libraries(mirt_registers PUBLIC mirt_registers_core mirt_lookup mirt_nom
        mirt_report Qt6::Widgets)
endif()

# The program: the main menu's actions and the session bridge.
if(TARGET mirt_registers AND TARGET mirt_shell_ui)
    add_library(mirt_chartfeatures STATIC ${CMAKE_CURRENT_LIST_DIR}/ChartFeatures.cpp)
    target_link_libraries(mirt_chartfeatures PUBLIC mirt_registers mirt_shell_ui)
    if(TARGET MIRTUZA5)
        target_link_libraries(MIRTUZA5 PRIVATE mirt_chartfeatures)
    endif()
endif()
