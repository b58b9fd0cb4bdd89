# The currency and stock sub-forms of a posting row.
if(TARGET mirt_entry)
    target_sources(mirt_entry PRIVATE ${CMAKE_CURRENT_LIST_DIR}/QuantForms.h
        ${CMAKE_CURRENT_LIST_DIR}/QuantForms.cpp)
endif()
