# The Windows build's benchmark (bench/windows.sh): the bare window the game's start-up is
# measured against, under Wine as the game is.
add_executable(numerillo_bare_window ${CMAKE_CURRENT_LIST_DIR}/bare_window.cpp)
target_link_libraries(numerillo_bare_window PRIVATE numerillo_app Qt6::Widgets)
set_target_properties(numerillo_bare_window PROPERTIES WIN32_EXECUTABLE ON)
