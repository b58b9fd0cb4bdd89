# The editor options file and what the entry form issues (invoices and notes, protocols, cash
# orders).
target_sources(mirt_entry_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/EntryIssue.h
    ${CMAKE_CURRENT_LIST_DIR}/EntryIssue.cpp)
if(TARGET mirt_entry)
    target_sources(mirt_entry PRIVATE ${CMAKE_CURRENT_LIST_DIR}/IssueForms.h
        ${CMAKE_CURRENT_LIST_DIR}/IssueForms.cpp)
    # The invoice and cash-order forms; their library joins the build after this folder.
    target_link_libraries(mirt_entry PUBLIC mirt_documents)
endif()
