# The sound player on Qt Multimedia. Qt Multimedia brings two dozen libraries with it,
# so the player is a module of its own that the game loads once its window is on screen
# (app/SuonoDifferito.h); the tests link the player directly.
add_library(numerillo_sound_impl STATIC
    ${CMAKE_CURRENT_SOURCE_DIR}/sound/InputHold.h
    ${CMAKE_CURRENT_SOURCE_DIR}/sound/InputHold.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/sound/QtSoundService.h
    ${CMAKE_CURRENT_SOURCE_DIR}/sound/QtSoundService.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/sound/WavCheck.h
    ${CMAKE_CURRENT_SOURCE_DIR}/sound/WavCheck.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/sound/WavHeader.h
    ${CMAKE_CURRENT_SOURCE_DIR}/sound/WavHeader.cpp)
set_target_properties(numerillo_sound_impl PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_include_directories(numerillo_sound_impl PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(numerillo_sound_impl PUBLIC Qt6::Core Qt6::Multimedia)

add_library(numerillo_sound MODULE ${CMAKE_CURRENT_SOURCE_DIR}/sound/Modulo.cpp)
target_link_libraries(numerillo_sound PRIVATE numerillo_sound_impl)
set_target_properties(numerillo_sound PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
# Windows looks for numerillo_sound.dll by that name, without MinGW's "lib".
if(WIN32)
    set_target_properties(numerillo_sound PROPERTIES PREFIX "")
endif()
install(TARGETS numerillo_sound LIBRARY DESTINATION ${NUMERILLO_INSTALL_MODULEDIR})

if(WIN32)
    target_sources(numerillo_app PRIVATE
        ${CMAKE_CURRENT_SOURCE_DIR}/sound/MediaBackend.h
        ${CMAKE_CURRENT_SOURCE_DIR}/sound/MediaBackend_windows.cpp)
else()
    target_sources(numerillo_app PRIVATE
        ${CMAKE_CURRENT_SOURCE_DIR}/sound/MediaBackend.h
        ${CMAKE_CURRENT_SOURCE_DIR}/sound/MediaBackend.cpp)
endif()
