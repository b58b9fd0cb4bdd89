# Tests of the VAT journals feature: the ledger prints, views, journals dialog and analysis.
if(NOT TARGET mirt_vat_ledger)
    return()
endif()
mirt_add_test(vat_dnevdos_test SOURCES DnevDos_test.cpp LIBS mirt_vat_ledger)
if(TARGET mirt_seed_main)
    mirt_add_test(vat_views_test SOURCES DnevPok_test.cpp
        LIBS mirt_vat_ledger mirt_test_fb Qt6::Test GUI)
endif()
if(TARGET mirt_seed_main AND TARGET mirt_syspar)
    mirt_add_test(vat_dnevform_test SOURCES DnevForm_test.cpp
        LIBS mirt_vat_ledger mirt_syspar mirt_test_fb Qt6::Test GUI)
endif()
if(TARGET mirt_seed_main AND TARGET mirt_syspar)
    mirt_add_test(vat_analdds_test SOURCES AnalDDS_test.cpp
        LIBS mirt_vat_ledger mirt_syspar mirt_test_fb Qt6::Test GUI)
endif()
