# The cash book and the issued invoices' list and preview.
if(TARGET mirt_docviews AND TARGET mirt_seed_main)
    mirt_add_test(documents_cashbook_test SOURCES CashBook_test.cpp ${CMAKE_SOURCE_DIR}/tests/support/GuiMain.cpp
        LIBS mirt_docviews mirt_test_fb mirt_seed_work Qt6::Test GUI)
endif()
if(TARGET mirt_docviews AND TARGET mirt_seed_main)
    mirt_add_test(documents_facview_test SOURCES FacView_test.cpp ${CMAKE_SOURCE_DIR}/tests/support/GuiMain.cpp
        LIBS mirt_docviews mirt_test_fb mirt_seed_work Qt6::Test GUI)
endif()
