# Contractors, stock, currencies and exchange rates: the rules without a database, the
# register engines over the main database, and their forms.
add_library(mirt_regrules STATIC
    ${CMAKE_CURRENT_LIST_DIR}/RegRules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RateFile.cpp)
target_include_directories(mirt_regrules PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(mirt_regrules PUBLIC MirtLibQt Qt6::Core PRIVATE mirtcore)
