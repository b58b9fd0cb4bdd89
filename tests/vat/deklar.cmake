# Tests of the VAT return.
if(TARGET mirt_vat_dekl)
    mirt_add_test(vat_deklcalc_test SOURCES DeklCalc_test.cpp DeklFile_test.cpp
        LIBS mirt_vat_dekl)
    if(TARGET mirt_syspar)
        mirt_add_test(vat_dekldata_test SOURCES DeklData_test.cpp DeklProcess_test.cpp
            DeklStart_test.cpp
            LIBS mirt_vat_dekl mirt_syspar mirt_test_fb)
    endif()
endif()
if(TARGET mirt_vat_dekl_forms)
    mirt_add_test(vat_deklforms_test SOURCES DeklForms_test.cpp
        LIBS mirt_vat_dekl_forms mirt_syspar mirt_test_fb Qt6::Test GUI)
endif()
