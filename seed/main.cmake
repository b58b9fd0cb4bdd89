# The main database: MIRTDB and the library that MIRTDB and the test fixture share. The schema
# scripts in sql/ are compiled in as resources (:/mirt/seed-sql/).
if(TARGET Qt6::Sql AND TARGET Firebird::fbclient AND TARGET mirt_db)
    file(GLOB mirt_seed_sql RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/sql/*.sql)
    add_library(mirt_seed_main STATIC MainDbCreator.cpp)
    target_include_directories(mirt_seed_main PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(mirt_seed_main PUBLIC Qt6::Core mirt_db PRIVATE Firebird::fbclient)
    qt_add_resources(mirt_seed_main mirt_seed_sql_files PREFIX /mirt/seed-sql BASE sql
        FILES ${mirt_seed_sql})

    add_executable(MIRTDB MirtDb.cpp)
    target_link_libraries(MIRTDB PRIVATE mirt_seed_main)
else()
    message(WARNING "Qt6 Sql, the Firebird client or mirt_db missing: MIRTDB is not built")
endif()
