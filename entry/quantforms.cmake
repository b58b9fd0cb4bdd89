# The currency and stock sub-forms of a posting row and the prints of their lines.
if(TARGET mirt_entry)
    target_sources(mirt_entry PRIVATE ${CMAKE_CURRENT_LIST_DIR}/QuantForms.h
        ${CMAKE_CURRENT_LIST_DIR}/QuantForms.cpp
        ${CMAKE_CURRENT_LIST_DIR}/QuantPrint.h ${CMAKE_CURRENT_LIST_DIR}/QuantPrint.cpp
        ${CMAKE_CURRENT_LIST_DIR}/IssueForms.h)
    target_link_libraries(mirt_entry PUBLIC mirt_widgets mirt_report)
endif()
