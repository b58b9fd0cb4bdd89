# The main window's action of the entry form.
if(TARGET mirt_entry AND TARGET mirt_shell_core)
    add_library(mirt_entry_features STATIC ${CMAKE_CURRENT_LIST_DIR}/EntryFeatures.cpp)
    target_link_libraries(mirt_entry_features PUBLIC mirt_entry mirt_shell_core)
    if(TARGET MIRTUZA5)
        target_link_libraries(MIRTUZA5 PRIVATE mirt_entry_features)
    endif()
endif()
