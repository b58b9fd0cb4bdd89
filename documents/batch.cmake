# The batch editor: its engine (work tables, filter and loading, grids' rules, validation, save
# and delete through the entry form's writers) and its form.
if(TARGET mirt_entry_core AND TARGET mirt_db AND TARGET mirt_shell_core)
    add_library(mirt_batch_core STATIC EntrView.h EntrView.cpp EntrViewSave.h EntrViewSave.cpp)
    target_include_directories(mirt_batch_core PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(mirt_batch_core PUBLIC mirt_entry_core mirt_datapacket mirt_db
        mirt_shell_core Qt6::Sql)
endif()
# The editor's screen (grids over the engine, filter panel, keys and menus), its key help and
# the main window's action.
if(TARGET mirt_batch_core AND TARGET mirt_entry AND TARGET mirt_entry_dds_ui
   AND TARGET mirt_widgets)
    add_library(mirt_batch STATIC EntrViewModels.h EntrViewModels.cpp EntrViewForm.h
        EntrViewForm.cpp KbdMulti.h KbdMulti.cpp RptDocA.h RptDocA.cpp)
    set_target_properties(mirt_batch PROPERTIES AUTOMOC ON)
    target_link_libraries(mirt_batch PUBLIC mirt_batch_core mirt_entry mirt_entry_dds_ui
        mirt_widgets Qt6::Widgets)
    add_library(mirt_batch_features STATIC EntrViewFeatures.cpp)
    target_link_libraries(mirt_batch_features PUBLIC mirt_batch mirt_shell_core)
    if(TARGET MIRTUZA5)
        target_link_libraries(MIRTUZA5 PRIVATE mirt_batch_features)
    endif()
endif()
# "К&онтиране" over the entry form's automatic-posting engine.
if(TARGET mirt_batch_core)
    target_sources(mirt_batch_core PRIVATE EntrViewAutoCont.h EntrViewAutoCont.cpp)
    # The clipboard, the posting of quantities, the quantity sub-form's protocol and the print
    # tables of a document.
    target_sources(mirt_batch_core PRIVATE EntrViewCopy.cpp)
endif()
