# The work database and the configuration tables: SEEDBASE and the library the program shares.
add_library(mirt_seed_work STATIC WorkDb.cpp)
target_include_directories(mirt_seed_work PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(mirt_seed_work PUBLIC mirt_local Qt6::Core Qt6::Sql)
file(GLOB mirt_work_sql CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
    ${CMAKE_CURRENT_SOURCE_DIR}/work/*.sql)
qt_add_resources(mirt_seed_work worksql PREFIX /seed FILES ${mirt_work_sql})

add_executable(SEEDBASE SeedBase.cpp)
target_link_libraries(SEEDBASE PRIVATE mirt_seed_work)
