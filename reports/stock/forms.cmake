# The selectors and result views, on the shared outputs and the lookup dialogs.
if(TARGET mirt_output AND TARGET mirt_registers AND TARGET mirt_regforms AND TARGET mirt_shell_ui)
    add_library(mirt_stock_out STATIC
        ${CMAKE_CURRENT_LIST_DIR}/StockOut.h ${CMAKE_CURRENT_LIST_DIR}/StockOut.cpp
        ${CMAKE_CURRENT_LIST_DIR}/StockLayout.h ${CMAKE_CURRENT_LIST_DIR}/StockLayout.cpp
        ${CMAKE_CURRENT_LIST_DIR}/RptMat1.h ${CMAKE_CURRENT_LIST_DIR}/RptMat1.cpp
        ${CMAKE_CURRENT_LIST_DIR}/RptMat3.h ${CMAKE_CURRENT_LIST_DIR}/RptMat3.cpp
        ${CMAKE_CURRENT_LIST_DIR}/RptMat6.h ${CMAKE_CURRENT_LIST_DIR}/RptMat6.cpp
        ${CMAKE_CURRENT_LIST_DIR}/RptMat8.h ${CMAKE_CURRENT_LIST_DIR}/RptMat8.cpp)
    target_include_directories(mirt_stock_out PUBLIC ${CMAKE_CURRENT_LIST_DIR})
    target_link_libraries(mirt_stock_out PUBLIC mirt_stock_core mirt_output)

    add_library(mirt_stock STATIC
        ${CMAKE_CURRENT_LIST_DIR}/StockView.h ${CMAKE_CURRENT_LIST_DIR}/StockView.cpp
        ${CMAKE_CURRENT_LIST_DIR}/SortList.h ${CMAKE_CURRENT_LIST_DIR}/SortList.cpp
        ${CMAKE_CURRENT_LIST_DIR}/SprMat.h ${CMAKE_CURRENT_LIST_DIR}/SprMat.cpp)
    set_target_properties(mirt_stock PROPERTIES AUTOMOC ON)
    target_link_libraries(mirt_stock PUBLIC mirt_stock_out mirt_registers mirt_regforms mirt_shell_ui mirt_widgets
        Qt6::Widgets)

    add_library(mirt_stock_features STATIC ${CMAKE_CURRENT_LIST_DIR}/StockFeatures.cpp)
    target_link_libraries(mirt_stock_features PUBLIC mirt_stock mirt_shell_core)
    if(TARGET MIRTUZA5)
        target_link_libraries(MIRTUZA5 PRIVATE mirt_stock_features)
    endif()
endif()
