# Posting speed of the main database: documents through the procedures with the balance
# triggers, the same without them, and the bare rows.
if(TARGET mirt_seed_main)
    add_executable(posting_bench ${CMAKE_CURRENT_LIST_DIR}/PostingBench.cpp)
    target_link_libraries(posting_bench PRIVATE mirt_seed_main mirt_db)
endif()
