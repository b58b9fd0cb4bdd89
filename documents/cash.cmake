# The cash book and the list, preview and reprint of issued invoices: engines in
# mirt_documents_core, forms and outputs in mirt_docviews, the main window's actions.
if(NOT TARGET mirt_documents_core OR NOT TARGET mirt_db OR NOT TARGET mirt_local
   OR NOT TARGET mirt_vatregs)
    return()
endif()
target_sources(mirt_documents_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/CashBookDat.h ${CMAKE_CURRENT_LIST_DIR}/CashBookDat.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FacViewDat.h ${CMAKE_CURRENT_LIST_DIR}/FacViewDat.cpp)
if(NOT TARGET mirt_documents OR NOT TARGET mirt_output OR NOT TARGET mirt_shell_ui)
    return()
endif()
add_library(mirt_docviews STATIC
    ${CMAKE_CURRENT_LIST_DIR}/CashBookOut.h ${CMAKE_CURRENT_LIST_DIR}/CashBookOut.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RptKasa.h ${CMAKE_CURRENT_LIST_DIR}/RptKasa.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CashBook.h ${CMAKE_CURRENT_LIST_DIR}/CashBook.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FacViewOut.h ${CMAKE_CURRENT_LIST_DIR}/FacViewOut.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FacIView.h ${CMAKE_CURRENT_LIST_DIR}/FacIView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FacView.h ${CMAKE_CURRENT_LIST_DIR}/FacView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CashFeatures.cpp)
set_target_properties(mirt_docviews PROPERTIES AUTOMOC ON)
target_link_libraries(mirt_docviews PUBLIC mirt_documents mirt_output mirt_shell_ui Qt6::Widgets)
if(TARGET MIRTUZA5)
    target_link_libraries(MIRTUZA5 PRIVATE mirt_docviews)
endif()
