# Posting schemes, bank accounts, EU VAT rates and VAT operation codes: their forms and actions.
# The forms, on the lookup component and the default VAT operations dialog.
if(TARGET mirt_vatregs AND TARGET mirt_db AND TARGET mirt_lookup AND TARGET mirt_syspar_ui)
    add_library(mirt_vatregforms STATIC
        ${CMAKE_CURRENT_LIST_DIR}/VatRegForm.h ${CMAKE_CURRENT_LIST_DIR}/VatRegForm.cpp
        ${CMAKE_CURRENT_LIST_DIR}/DDSOper.h ${CMAKE_CURRENT_LIST_DIR}/DDSOper.cpp
        ${CMAKE_CURRENT_LIST_DIR}/Bank.h ${CMAKE_CURRENT_LIST_DIR}/Bank.cpp
        ${CMAKE_CURRENT_LIST_DIR}/DDSStav.h ${CMAKE_CURRENT_LIST_DIR}/DDSStav.cpp
        ${CMAKE_CURRENT_LIST_DIR}/Oper.h ${CMAKE_CURRENT_LIST_DIR}/Oper.cpp)
    set_target_properties(mirt_vatregforms PROPERTIES AUTOMOC ON)
    target_include_directories(mirt_vatregforms PUBLIC ${CMAKE_CURRENT_LIST_DIR})
    target_link_libraries(mirt_vatregforms PUBLIC mirt_vatregs mirt_lookup mirt_syspar_ui
        mirt_widgets Qt6::Widgets)
endif()

# The main menu's actions.
if(TARGET mirt_vatregforms AND TARGET mirt_shell_core AND TARGET mirt_registers
   AND TARGET mirt_regforms)
    add_library(mirt_vatregfeatures STATIC ${CMAKE_CURRENT_LIST_DIR}/VatRegFeatures.cpp)
    target_link_libraries(mirt_vatregfeatures PUBLIC mirt_vatregforms mirt_shell_core
        mirt_registers mirt_regforms)
    if(TARGET MIRTUZA5)
        target_link_libraries(MIRTUZA5 PRIVATE mirt_vatregfeatures)
    endif()
endif()
