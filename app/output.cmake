# The three outputs every register, document and statement offers: the print layout with
# preview, the DOS report file for PAGEVIEW, and the Excel and Word export; and the
# print-choice dialogs.
if(TARGET Qt6::Widgets AND TARGET Qt6::PrintSupport AND TARGET mirt_report AND TARGET mirt_office)
    add_library(mirt_output STATIC
        ${CMAKE_CURRENT_SOURCE_DIR}/OutputHooks.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/DosReport.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/PrintSel.h
        ${CMAKE_CURRENT_SOURCE_DIR}/PrintSel.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/OfficeAuto.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/TableReport.cpp)
    set_target_properties(mirt_output PROPERTIES AUTOMOC ON)
    target_include_directories(mirt_output PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    # mirtcore only for the errno-to-DOS-code mapping behind DosMessage.
    target_link_libraries(mirt_output PUBLIC MirtLibQt Qt6::Widgets Qt6::PrintSupport
        mirt_report mirt_office mirt_widgets
        PRIVATE mirtcore)
endif()
