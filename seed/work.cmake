# The work database and the configuration tables: SEEDBASE and the library the program shares.
# The configuration's passwords are stored as Argon2id hashes (libargon2).
if(NOT TARGET PkgConfig::ARGON2)
    message(FATAL_ERROR "libargon2 not found: install libargon2-dev (scripts/deps.sh)")
endif()
add_library(mirt_seed_work STATIC WorkDb.cpp Password.cpp)
target_include_directories(mirt_seed_work PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(mirt_seed_work PUBLIC mirt_local Qt6::Core Qt6::Sql PRIVATE PkgConfig::ARGON2)
file(GLOB mirt_work_sql CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
    ${CMAKE_CURRENT_SOURCE_DIR}/work/*.sql)
qt_add_resources(mirt_seed_work worksql PREFIX /seed FILES ${mirt_work_sql})

add_executable(SEEDBASE SeedBase.cpp)
target_link_libraries(SEEDBASE PRIVATE mirt_seed_work)
