if(TARGET mirt_accounts_out AND TARGET mirt_seed_main)
    mirt_add_test(andocout_test SOURCES AnDocOut_test.cpp LIBS mirt_accounts_out mirt_test_fb GUI)
    mirt_add_test(analout_test SOURCES AnalOut_test.cpp GlavOut_test.cpp ObOut_test.cpp
        LIBS mirt_accounts_out mirt_test_fb GUI)
    mirt_add_test(oborm_jur_out_test SOURCES RptOborM_test.cpp RptJur_test.cpp
        LIBS mirt_accounts_out mirt_test_fb GUI)
    mirt_add_test(rptref_test SOURCES RptRef_test.cpp LIBS mirt_accounts_out mirt_test_fb)
endif()
if(TARGET mirt_accounts AND TARGET mirt_seed_main)
    mirt_add_test(spranaldateform_test SOURCES SprAnDateForm_test.cpp SmetJurForm_test.cpp
        SprOborMForm_test.cpp AccountsActions_test.cpp SheetTitles_test.cpp LIBS mirt_accounts mirt_test_fb Qt6::Test
        GUI)
    mirt_add_test(sprrefform_test SOURCES SprRefForm_test.cpp LIBS mirt_accounts mirt_test_fb
        Qt6::Test GUI)
endif()
