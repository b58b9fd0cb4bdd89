# Third-party packages, found once for the whole tree. Each is optional at configure time
# so that a folder that does not need it still builds; the folders that do need it check.
find_package(Qt6 6.4 COMPONENTS Core Gui Widgets Sql PrintSupport Test)
find_package(GTest)
pkg_check_modules(XLSXWRITER IMPORTED_TARGET xlsxwriter)
pkg_check_modules(LIBZIP IMPORTED_TARGET libzip)
pkg_check_modules(NCURSESW IMPORTED_TARGET ncursesw)
pkg_check_modules(ARGON2 IMPORTED_TARGET libargon2)
find_path(FIREBIRD_INCLUDE_DIR ibase.h PATH_SUFFIXES firebird)
find_library(FIREBIRD_CLIENT_LIBRARY fbclient)
if(FIREBIRD_INCLUDE_DIR AND FIREBIRD_CLIENT_LIBRARY AND NOT TARGET Firebird::fbclient)
    add_library(Firebird::fbclient UNKNOWN IMPORTED)
    set_target_properties(Firebird::fbclient PROPERTIES
        IMPORTED_LOCATION ${FIREBIRD_CLIENT_LIBRARY}
        INTERFACE_INCLUDE_DIRECTORIES ${FIREBIRD_INCLUDE_DIR})
endif()
