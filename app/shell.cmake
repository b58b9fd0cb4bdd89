# The program shell: start-up, the main data module, configuration, system parameters, the
# work database check, the main window and the shared dialogs.
#   mirt_shell_core  Qt Core + Sql: session and parameter globals, TMirtDat, LoadSysParams,
#                    the dispatch table, the service commands (feature engines link this)
#   mirt_shell_ui    the widgets: TMainForm, TBarForm/TMessForm/TSQLForm, the message boxes
#   MIRTUZA5         the program
if(NOT TARGET mirt_db OR NOT TARGET mirt_seed_work)
    message(WARNING "mirt_db or mirt_seed_work missing: the shell is not built")
    return()
endif()

add_library(mirt_shell_core STATIC
    ${CMAKE_CURRENT_SOURCE_DIR}/ShellUi.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/CloseGuard.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/Features.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/MainDat.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/SysPar.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/Session.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ServiceOps.cpp)
target_include_directories(mirt_shell_core PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(mirt_shell_core PUBLIC Qt6::Core Qt6::Sql mirt_db mirt_local mirt_seed_work
    MirtLibQt)

if(NOT TARGET mirt_output)
    return()
endif()
add_library(mirt_shell_ui STATIC
    ${CMAKE_CURRENT_SOURCE_DIR}/BarForm.h
    ${CMAKE_CURRENT_SOURCE_DIR}/BarForm.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/DateCalendar.h
    ${CMAKE_CURRENT_SOURCE_DIR}/DateCalendar.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ShellUiQt.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/MainForm.h
    ${CMAKE_CURRENT_SOURCE_DIR}/MainForm.cpp)
set_target_properties(mirt_shell_ui PROPERTIES AUTOMOC ON)
target_link_libraries(mirt_shell_ui PUBLIC mirt_shell_core mirt_output mirt_widgets Qt6::Widgets)

# The run of the program (start-up, message loop, signals, shut-down); MIRTUZA5 is its main()
# with the lists of what the subsystems add, and the subsystems link their features into it.
# A test driver builds the same lists on the same libraries (MIRTUZA5's LINK_LIBRARIES).
add_library(mirt_program STATIC
    ${CMAKE_CURRENT_SOURCE_DIR}/Program.h
    ${CMAKE_CURRENT_SOURCE_DIR}/Program.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/SignalQuit.h
    ${CMAKE_CURRENT_SOURCE_DIR}/SignalQuit.cpp)
target_link_libraries(mirt_program PUBLIC mirt_shell_ui PRIVATE Firebird::fbclient)
# FeatureList.cpp takes the subsystems' headers from the libraries they link into MIRTUZA5.
add_executable(MIRTUZA5
    ${CMAKE_CURRENT_SOURCE_DIR}/Mirtuza5.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/FeatureList.cpp)
# mirt_syspar is defined after this file (app/syspar.cmake); linked by name.
target_link_libraries(MIRTUZA5 PRIVATE mirt_program mirt_shell_ui mirt_syspar)
# The seeding tools are started from beside the program.
foreach(tool SEEDBASE MIRTDB)
    if(TARGET ${tool})
        add_dependencies(MIRTUZA5 ${tool})
    endif()
endforeach()
