# Analytic nomenclatures and the document numbering table.
# mirt_nomrules: rules without a database; mirt_nom: the engine on the main and work databases;
# mirt_nomforms: the editor forms and the print layout.
if(NOT TARGET Qt6::Sql OR NOT TARGET MirtLibQt)
    return()
endif()
add_library(mirt_nomrules STATIC
    ${CMAKE_CURRENT_SOURCE_DIR}/NomRules.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/AutoNumb.cpp)
target_include_directories(mirt_nomrules PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(mirt_nomrules PUBLIC MirtLibQt Qt6::Core Qt6::Sql)

if(TARGET mirt_db)
    add_library(mirt_nom STATIC
        ${CMAKE_CURRENT_SOURCE_DIR}/Nom.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/AutoNumbDb.cpp)
    target_include_directories(mirt_nom PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(mirt_nom PUBLIC mirt_nomrules mirt_db)
endif()

if(TARGET mirt_nom AND TARGET mirt_lookup AND TARGET mirt_output)
    add_library(mirt_nomforms STATIC
        ${CMAKE_CURRENT_SOURCE_DIR}/NomForm.h ${CMAKE_CURRENT_SOURCE_DIR}/NomForm.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/AutoNumbForm.h ${CMAKE_CURRENT_SOURCE_DIR}/AutoNumbForm.cpp)
    set_target_properties(mirt_nomforms PROPERTIES AUTOMOC ON)
    target_link_libraries(mirt_nomforms PUBLIC mirt_nom mirt_lookup mirt_output mirt_local
        mirt_widgets)
endif()

# The program: the main menu's actions.
if(TARGET mirt_nomforms AND TARGET mirt_shell_core)
    add_library(mirt_nomfeatures STATIC ${CMAKE_CURRENT_SOURCE_DIR}/NomFeatures.cpp)
    target_link_libraries(mirt_nomfeatures PUBLIC mirt_nomforms mirt_shell_core)
    if(TARGET MIRTUZA5)
        target_link_libraries(MIRTUZA5 PRIVATE mirt_nomfeatures)
    endif()
endif()
