# The whole program watched from outside: a driver built like MIRTUZA5 (the same feature lists
# on the same libraries) that opens every form set, or waits in the entry form for a signal.
if(TARGET MIRTUZA5 AND TARGET mirt_seed_main)
    add_executable(mirtuza5_driver ProgramDriver.cpp ${CMAKE_SOURCE_DIR}/app/FeatureList.cpp)
    target_link_libraries(mirtuza5_driver PRIVATE $<TARGET_PROPERTY:MIRTUZA5,LINK_LIBRARIES>)
    target_compile_definitions(mirtuza5_driver PRIVATE MIRT_BIN_DIR="${MIRT_BIN_DIR}")
    set_target_properties(mirtuza5_driver PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_dependencies(mirtuza5_driver MIRTUZA5)
    mirt_add_test(program_test SOURCES Program_test.cpp LIBS mirt_shell_ui mirt_lookup_core mirt_test_fb
        GUI)
    target_compile_definitions(program_test PRIVATE
        MIRT_DRIVER="$<TARGET_FILE:mirtuza5_driver>")
    add_dependencies(program_test mirtuza5_driver)
endif()
