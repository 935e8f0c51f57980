# The tests that cross what differs on Windows (the store's folder and file, its journal,
# the recorder's thread and a game killed mid-write, the export, "Chi gioca?", the
# grown-up's view, the rules they stand on), built for Windows and run under Wine with
# Qt's offscreen platform: `ctest -L windows` in the Windows build's folder. Wine drops
# variables named QT_*; WINEQT_* reach the program as QT_*.
set(numerillo_windows_tests
    tst_score tst_shuffle tst_dealing
    tst_archivio tst_registratore tst_interruzioni
    tst_esportacsv tst_letturaprogressi tst_bambiniearchivio
    tst_chigioca tst_progressi)
set(numerillo_windows_libs
    tst_archivio numerillo_store
    tst_registratore numerillo_store_lettura
    tst_interruzioni numerillo_store_lettura
    tst_esportacsv numerillo_store_lettura
    tst_letturaprogressi numerillo_store_lettura
    tst_bambiniearchivio numerillo_store_lettura
    tst_chigioca numerillo_chigioca
    tst_progressi numerillo_progressi)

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

add_library(numerillo_processo_prova STATIC ${CMAKE_CURRENT_SOURCE_DIR}/sistema/ProcessoProva.h
    ${CMAKE_CURRENT_SOURCE_DIR}/sistema/ProcessoProva_windows.cpp)
target_include_directories(numerillo_processo_prova PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/sistema)
target_link_libraries(numerillo_processo_prova PUBLIC Qt6::Core)

foreach(name IN LISTS numerillo_windows_tests)
    add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp ${CMAKE_CURRENT_SOURCE_DIR}/fakes/Fakes.h)
    target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/fakes)
    target_link_libraries(${name} PRIVATE numerillo_ui numerillo_app numerillo_game Qt6::Test
        numerillo_processo_prova)
    target_compile_options(${name} PRIVATE -include ${CMAKE_CURRENT_SOURCE_DIR}/windows/MainDiProva.h)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${numerillo_wine_env}" LABELS windows
        TIMEOUT 900)
endforeach()
list(LENGTH numerillo_windows_libs n)
math(EXPR last "${n} - 1")
foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET numerillo_windows_libs ${i} name)
    list(GET numerillo_windows_libs ${j} lib)
    target_link_libraries(${name} PRIVATE ${lib})
endforeach()


add_executable(numerillo_giocatore ${CMAKE_CURRENT_SOURCE_DIR}/giocatore.cpp)
target_include_directories(numerillo_giocatore PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/fakes)
target_link_libraries(numerillo_giocatore PRIVATE numerillo_store numerillo_chigioca numerillo_ui
    numerillo_app numerillo_game Qt6::Test)
add_dependencies(tst_interruzioni numerillo_giocatore)
target_link_libraries(numerillo_giocatore PRIVATE numerillo_processo_prova)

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
