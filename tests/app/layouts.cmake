# Every print layout of the program in one test: the program's libraries, as MIRTUZA5 links them.
if(TARGET MIRTUZA5)
    mirt_add_test(layouts_test SOURCES Layouts_test.cpp layouts/Statements.cpp layouts/Accounts.cpp layouts/Stock.cpp layouts/Balances.cpp layouts/Documents.cpp layouts/Vat.cpp layouts/Registers.cpp ${CMAKE_SOURCE_DIR}/tests/support/GuiMain.cpp
        LIBS $<TARGET_PROPERTY:MIRTUZA5,LINK_LIBRARIES> mirt_test_fb GUI)
    target_include_directories(layouts_test PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
endif()
