# Contractors, stock, currencies and exchange rates: the rules without a database, the
# register engines over the main database, and their forms.
add_library(mirt_regrules STATIC
    ${CMAKE_CURRENT_LIST_DIR}/RegRules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RateFile.cpp)
target_include_directories(mirt_regrules PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(mirt_regrules PUBLIC MirtLibQt Qt6::Core PRIVATE mirtcore)

# The engines over the main database join once the database layer is there.
if(TARGET mirt_db AND TARGET mirt_datapacket)
    add_library(mirt_regdb STATIC
        ${CMAKE_CURRENT_LIST_DIR}/RegDb.cpp
        ${CMAKE_CURRENT_LIST_DIR}/KontrDb.cpp
        ${CMAKE_CURRENT_LIST_DIR}/MatDb.cpp
        ${CMAKE_CURRENT_LIST_DIR}/ValDb.cpp
        ${CMAKE_CURRENT_LIST_DIR}/VKursDb.cpp)
    target_include_directories(mirt_regdb PUBLIC ${CMAKE_CURRENT_LIST_DIR})
    target_link_libraries(mirt_regdb PUBLIC mirt_regrules mirt_db mirt_datapacket Qt6::Sql)
endif()

# The print layouts of these registers, on the band-report engine.
if(TARGET mirt_report AND TARGET mirt_regdb)
    add_library(mirt_regprint STATIC ${CMAKE_CURRENT_LIST_DIR}/RegPrint.cpp)
    target_include_directories(mirt_regprint PUBLIC ${CMAKE_CURRENT_LIST_DIR})
    target_link_libraries(mirt_regprint PUBLIC mirt_regdb mirt_report Qt6::Gui)
endif()

# The forms, on the one lookup dialog and the shared outputs.
if(TARGET mirt_regprint AND TARGET mirt_lookup AND TARGET mirt_output)
    add_library(mirt_regforms STATIC
        ${CMAKE_CURRENT_LIST_DIR}/RegForm.h ${CMAKE_CURRENT_LIST_DIR}/RegForm.cpp
        ${CMAKE_CURRENT_LIST_DIR}/Kontr.h ${CMAKE_CURRENT_LIST_DIR}/Kontr.cpp
        ${CMAKE_CURRENT_LIST_DIR}/MatZap.h ${CMAKE_CURRENT_LIST_DIR}/MatZap.cpp
        ${CMAKE_CURRENT_LIST_DIR}/ValNom.h ${CMAKE_CURRENT_LIST_DIR}/ValNom.cpp
        ${CMAKE_CURRENT_LIST_DIR}/VKurs.h ${CMAKE_CURRENT_LIST_DIR}/VKurs.cpp
        ${CMAKE_CURRENT_LIST_DIR}/MatInfo.h ${CMAKE_CURRENT_LIST_DIR}/MatInfo.cpp
        ${CMAKE_CURRENT_LIST_DIR}/RegForms.h ${CMAKE_CURRENT_LIST_DIR}/RegForms.cpp
        ${CMAKE_CURRENT_LIST_DIR}/AnalChooser.h ${CMAKE_CURRENT_LIST_DIR}/AnalChooser.cpp)
    set_target_properties(mirt_regforms PROPERTIES AUTOMOC ON)
    target_include_directories(mirt_regforms PUBLIC ${CMAKE_CURRENT_LIST_DIR})
    # The analytic-code chooser routes to the nomenclature items' dialog of the chart forms.
    target_link_libraries(mirt_regforms PUBLIC mirt_regprint mirt_lookup mirt_output mirt_registers
        mirt_shell_ui Qt6::Widgets)
endif()

# The program: the main menu's actions and the session bridge.
if(TARGET mirt_regforms AND TARGET mirt_shell_core)
    add_library(mirt_regfeatures STATIC ${CMAKE_CURRENT_LIST_DIR}/RegFeatures.cpp)
    target_link_libraries(mirt_regfeatures PUBLIC mirt_regforms mirt_shell_core)
    if(TARGET MIRTUZA5)
        target_link_libraries(MIRTUZA5 PRIVATE mirt_regfeatures)
    endif()
endif()
