# Statements at scale: a year of N postings alone and after nine years of history.
if(TARGET mirt_entry_core AND TARGET mirt_accounts_core AND TARGET mirt_chrono_core AND
   TARGET mirt_seed_main)
    add_executable(scale_bench ${CMAKE_CURRENT_LIST_DIR}/ScaleBench.cpp
        ${CMAKE_CURRENT_LIST_DIR}/ScaleLedger.cpp ${CMAKE_CURRENT_LIST_DIR}/ScaleLedger.h)
    target_include_directories(scale_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR})
    target_link_libraries(scale_bench PRIVATE mirt_entry_core mirt_accounts_core mirt_chrono_core
        mirt_seed_main mirt_db)
endif()
