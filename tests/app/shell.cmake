# The program shell's tests: configuration check and work tables, parameters and service
# commands on a real database, the main window offscreen.
if(TARGET mirt_shell_core AND TARGET mirt_seed_main)
    mirt_add_test(shell_maindat_test SOURCES MainDat_test.cpp LIBS mirt_shell_core mirt_test_fb)
    mirt_add_test(shell_syspar_test SOURCES SysPar_test.cpp LIBS mirt_shell_core mirt_test_fb)
endif()
if(TARGET mirt_shell_ui AND TARGET mirt_seed_main)
    mirt_add_test(shell_mainform_test SOURCES MainForm_test.cpp LIBS mirt_shell_ui mirt_test_fb GUI)
endif()
if(TARGET mirt_shell_core AND TARGET mirt_seed_main)
    mirt_add_test(shell_server_test SOURCES Server_test.cpp LIBS mirt_shell_core mirt_test_fb)
endif()
