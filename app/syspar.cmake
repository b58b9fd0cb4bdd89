# The system parameters and the VAT tables the program keeps itself: the built-in VAT
# operations, the checks and writes of the parameters (engine, no screen), and the dialogs.
add_library(mirt_syspar STATIC ${CMAKE_CURRENT_LIST_DIR}/DDSOperSeed.cpp)
target_include_directories(mirt_syspar PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(mirt_syspar PUBLIC MirtLibQt Qt6::Core)
if(TARGET mirt_db)
    target_sources(mirt_syspar PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DDSTables.cpp)
    target_link_libraries(mirt_syspar PUBLIC mirt_db Qt6::Sql)
endif()
if(TARGET mirt_db)
    target_sources(mirt_syspar PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SysParDat.cpp)
endif()
# The dialogs.
if(TARGET mirt_shell_ui)
    add_library(mirt_syspar_ui STATIC
        ${CMAKE_CURRENT_LIST_DIR}/SysParForm.h ${CMAKE_CURRENT_LIST_DIR}/SysParForm.cpp
        ${CMAKE_CURRENT_LIST_DIR}/SysParEx.h ${CMAKE_CURRENT_LIST_DIR}/SysParEx.cpp)
    set_target_properties(mirt_syspar_ui PROPERTIES AUTOMOC ON)
    target_link_libraries(mirt_syspar_ui PUBLIC mirt_syspar mirt_output Qt6::Widgets)
    # mirt_shell_ui: the date fields' calendar.
    target_link_libraries(mirt_syspar_ui PUBLIC mirt_widgets mirt_shell_ui)
endif()
# The dialog's place in the program.
if(TARGET mirt_syspar_ui AND TARGET mirt_shell_core)
    add_library(mirt_syspar_feature STATIC ${CMAKE_CURRENT_LIST_DIR}/SysParFeature.cpp)
    target_link_libraries(mirt_syspar_feature PUBLIC mirt_syspar_ui mirt_shell_core)
    if(TARGET MIRTUZA5)
        target_link_libraries(MIRTUZA5 PRIVATE mirt_syspar_feature)
    endif()
endif()
