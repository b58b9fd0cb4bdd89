# The forms: the selector, the result forms over the output kit, and the main window's action.
if(TARGET mirt_chrono_out AND TARGET mirt_registers AND TARGET mirt_shell_ui)
    add_library(mirt_chrono STATIC
        ${CMAKE_CURRENT_LIST_DIR}/HronForm.h ${CMAKE_CURRENT_LIST_DIR}/HronForm.cpp
        ${CMAKE_CURRENT_LIST_DIR}/HronPages.h ${CMAKE_CURRENT_LIST_DIR}/HronPages.cpp
        ${CMAKE_CURRENT_LIST_DIR}/SprHron.h ${CMAKE_CURRENT_LIST_DIR}/SprHron.cpp
        ${CMAKE_CURRENT_LIST_DIR}/SprHron1.h ${CMAKE_CURRENT_LIST_DIR}/SprHron1.cpp
        ${CMAKE_CURRENT_LIST_DIR}/SprHron7.h ${CMAKE_CURRENT_LIST_DIR}/SprHron7.cpp
        ${CMAKE_CURRENT_LIST_DIR}/SprHron2.h ${CMAKE_CURRENT_LIST_DIR}/SprHron2.cpp
        ${CMAKE_CURRENT_LIST_DIR}/SprHron4.h ${CMAKE_CURRENT_LIST_DIR}/SprHron4.cpp
        ${CMAKE_CURRENT_LIST_DIR}/SprHron6.h ${CMAKE_CURRENT_LIST_DIR}/SprHron6.cpp
        ${CMAKE_CURRENT_LIST_DIR}/SprHron3.h ${CMAKE_CURRENT_LIST_DIR}/SprHron3.cpp
        ${CMAKE_CURRENT_LIST_DIR}/SprHron5.h ${CMAKE_CURRENT_LIST_DIR}/SprHron5.cpp
        ${CMAKE_CURRENT_LIST_DIR}/HronFeatures.h ${CMAKE_CURRENT_LIST_DIR}/HronFeatures.cpp)
    set_target_properties(mirt_chrono PROPERTIES AUTOMOC ON)
    target_link_libraries(mirt_chrono PUBLIC mirt_chrono_out mirt_registers mirt_regforms mirt_shell_ui)
    if(TARGET MIRTUZA5)
        target_link_libraries(MIRTUZA5 PRIVATE mirt_chrono)
    endif()
endif()
