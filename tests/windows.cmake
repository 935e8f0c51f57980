# What the Windows build's tests need beside their declarations (CMakeLists.txt, those
# marked WINDOWS): Wine's environment, the benchmark's bare window, and the tests that
# need the Linux build too. They run with Qt's offscreen platform: `ctest -L windows` in
# the Windows build's folder. Wine drops variables named QT_*; WINEQT_* reach the program
# as QT_*.
include(${PROJECT_SOURCE_DIR}/bench/windows.cmake)

set(NUMERILLO_WINDOWS_LIBS_PREFIX "" CACHE PATH "The Windows libraries' prefix, for Wine's PATH")
file(TO_NATIVE_PATH "${NUMERILLO_WINDOWS_LIBS_PREFIX}/bin" numerillo_wine_bin)
set(numerillo_wine_env
    "WINEQT_QPA_PLATFORM=offscreen"
    "WINEQT_PLUGIN_PATH=Z:${NUMERILLO_WINDOWS_LIBS_PREFIX}/plugins"
    "WINEPATH=Z:${NUMERILLO_WINDOWS_LIBS_PREFIX}/bin"
    "WINEDEBUG=-all"
    # The system's time zone, which Wine takes from its own TZ: the tests' history is
    # Rome's (tests/sistema, fusoDiRoma).
    "TZ=Europe/Rome")

# Beside them, what needs the Linux build (NUMERILLO_LINUX_BUILD): the school server the
# Windows PC sends to, and the first frame the installed game is compared with.
set(NUMERILLO_LINUX_BUILD "" CACHE PATH "The Linux build of this tree, for the Windows tests")
add_test(NAME windows_invio_al_server
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows/invio.sh
        ${NUMERILLO_LINUX_BUILD}/bin/numerillo_server_per_windows
        $<TARGET_FILE:numerillo_giocatore>)
set_tests_properties(windows_invio_al_server PROPERTIES ENVIRONMENT "${numerillo_wine_env}"
    LABELS windows TIMEOUT 600)
add_test(NAME windows_installazione
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows/installazione.sh
        ${PROJECT_SOURCE_DIR}/dist/Numerillo-${PROJECT_VERSION}-setup.exe
        ${NUMERILLO_LINUX_BUILD}/bin/numerillo)
set_tests_properties(windows_installazione PROPERTIES LABELS windows TIMEOUT 900 RUN_SERIAL ON)
# The installed game under Wine's DPI settings of 96, 120 and 144.
add_test(NAME windows_dpi
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows/dpi.sh
        ${PROJECT_SOURCE_DIR}/dist/Numerillo-${PROJECT_VERSION}-setup.exe
        ${NUMERILLO_LINUX_BUILD}/bin/numerillo)
set_tests_properties(windows_dpi PROPERTIES LABELS windows TIMEOUT 900 RUN_SERIAL ON)
