# The sound player; included by app/CMakeLists.txt into the numerillo_app library.
target_sources(numerillo_app PRIVATE
    ${CMAKE_CURRENT_SOURCE_DIR}/sound/InputHold.h
    ${CMAKE_CURRENT_SOURCE_DIR}/sound/InputHold.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/sound/MediaBackend.h
    ${CMAKE_CURRENT_SOURCE_DIR}/sound/MediaBackend.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/sound/QtSoundService.h
    ${CMAKE_CURRENT_SOURCE_DIR}/sound/QtSoundService.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/sound/WavHeader.h
    ${CMAKE_CURRENT_SOURCE_DIR}/sound/WavHeader.cpp)
