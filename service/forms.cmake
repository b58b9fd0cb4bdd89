# The dialogs and the main window's commands of the database service.
if(NOT TARGET mirt_shell_core OR NOT TARGET Qt6::Widgets)
    return()
endif()
add_library(mirt_service STATIC
    ${CMAKE_CURRENT_SOURCE_DIR}/ArcListForm.h ${CMAKE_CURRENT_SOURCE_DIR}/ArcListForm.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ArcSaveForm.h ${CMAKE_CURRENT_SOURCE_DIR}/ArcSaveForm.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ArcLoadForm.h ${CMAKE_CURRENT_SOURCE_DIR}/ArcLoadForm.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/AnalyzeForm.h ${CMAKE_CURRENT_SOURCE_DIR}/AnalyzeForm.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/CheckDbForm.h ${CMAKE_CURRENT_SOURCE_DIR}/CheckDbForm.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ReorgNomForm.h ${CMAKE_CURRENT_SOURCE_DIR}/ReorgNomForm.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ServiceFeatures.cpp)
set_target_properties(mirt_service PROPERTIES AUTOMOC ON)
# The shared refusal text of a missing right (a header of the registers).
target_include_directories(mirt_service PRIVATE ${CMAKE_SOURCE_DIR}/registers)
target_link_libraries(mirt_service PUBLIC mirt_service_engine mirt_shell_core Qt6::Widgets)
if(TARGET MIRTUZA5)
    target_link_libraries(MIRTUZA5 PRIVATE mirt_service)
endif()
