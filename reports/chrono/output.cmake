# The outputs of the statements through the shell's output kit.
if(TARGET mirt_output)
    add_library(mirt_chrono_out STATIC
        ${CMAKE_CURRENT_LIST_DIR}/Hron1Out.h ${CMAKE_CURRENT_LIST_DIR}/Hron1Out.cpp
        ${CMAKE_CURRENT_LIST_DIR}/Hron7Out.h ${CMAKE_CURRENT_LIST_DIR}/Hron7Out.cpp
        ${CMAKE_CURRENT_LIST_DIR}/Hron2Out.h ${CMAKE_CURRENT_LIST_DIR}/Hron2Out.cpp
        ${CMAKE_CURRENT_LIST_DIR}/Hron4Out.h ${CMAKE_CURRENT_LIST_DIR}/Hron4Out.cpp
        ${CMAKE_CURRENT_LIST_DIR}/Hron6Out.cpp
        ${CMAKE_CURRENT_LIST_DIR}/Hron3Out.h ${CMAKE_CURRENT_LIST_DIR}/Hron3Out.cpp
        ${CMAKE_CURRENT_LIST_DIR}/Hron5Out.h ${CMAKE_CURRENT_LIST_DIR}/Hron5Out.cpp)
    target_link_libraries(mirt_chrono_out PUBLIC mirt_chrono_core mirt_output)
endif()
