# The lookup component every register and chooser is built on (registers/lookup/LookupModel.h
# and LookupDialog.h): mirt_lookup_core holds the model and the prompter (no widgets), mirt_lookup
# the dialog and the message boxes.
if(TARGET Qt6::Sql AND TARGET MirtLibQt)
    add_library(mirt_lookup_core STATIC
        ${CMAKE_CURRENT_LIST_DIR}/lookup/LookupModel.h ${CMAKE_CURRENT_LIST_DIR}/lookup/LookupModel.cpp
        ${CMAKE_CURRENT_LIST_DIR}/lookup/Prompt.h ${CMAKE_CURRENT_LIST_DIR}/lookup/Prompt.cpp)
    set_target_properties(mirt_lookup_core PROPERTIES AUTOMOC ON)
    target_include_directories(mirt_lookup_core PUBLIC ${CMAKE_CURRENT_LIST_DIR}/lookup)
    target_link_libraries(mirt_lookup_core PUBLIC MirtLibQt Qt6::Core Qt6::Gui Qt6::Sql)
    if(TARGET Qt6::Widgets)
        add_library(mirt_lookup STATIC
            ${CMAKE_CURRENT_LIST_DIR}/lookup/LookupDialog.h
            ${CMAKE_CURRENT_LIST_DIR}/lookup/LookupDialog.cpp
            ${CMAKE_CURRENT_LIST_DIR}/lookup/RecordPanel.h
            ${CMAKE_CURRENT_LIST_DIR}/lookup/RecordPanel.cpp
            ${CMAKE_CURRENT_LIST_DIR}/lookup/PromptBoxes.h
            ${CMAKE_CURRENT_LIST_DIR}/lookup/PromptBoxes.cpp)
        set_target_properties(mirt_lookup PROPERTIES AUTOMOC ON)
        target_link_libraries(mirt_lookup PUBLIC mirt_lookup_core mirt_widgets Qt6::Widgets)
    endif()
endif()
