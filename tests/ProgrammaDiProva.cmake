# One Qt Test program, declared once for both builds:
#
#   numerillo_test(NAME
#       LIBS lib...            what it links beyond Qt Test
#       [WINDOWS]              also built by the Windows build and run under Wine
#                              (`ctest -L windows` there)
#       [FAKES]                uses the recording fakes of the game's services
#                              (fakes/Fakes.h, which stand on the game's window)
#       [SOURCES file...]      sources beside NAME.cpp (relative to this folder or absolute)
#       [INCLUDES dir...]      folders its includes are found in
#       [DEFINES def...]       compile definitions
#       [ENV VAR=value...]     the test's environment on Linux (QT_QPA_PLATFORM given here
#                              takes the place of the plain offscreen one)
#       [DEPENDS target...]    programs and modules it starts or loads
#       [LABELS label...] [TIMEOUT seconds])
#
# The source is NAME.cpp in the folder that declares it; the tests' fixtures (fakes/) are
# always found. A Linux build builds every test;
# a Windows build only those marked WINDOWS, each read after windows/MainDiProva.h (the
# process ended as the game ends it), with Wine's environment (numerillo_wine_env) and the
# label `windows`.
set(numerillo_test_dir ${CMAKE_CURRENT_LIST_DIR})

function(numerillo_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "WINDOWS;FAKES" "TIMEOUT"
        "LIBS;SOURCES;INCLUDES;DEFINES;ENV;DEPENDS;LABELS")
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "numerillo_test(${name}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
    endif()
    if(WIN32 AND NOT arg_WINDOWS)
        return()
    endif()

    add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE ${arg_LIBS} Qt6::Test)
    target_include_directories(${name} PRIVATE ${numerillo_test_dir}/fakes)
    if(arg_FAKES)
        target_sources(${name} PRIVATE ${numerillo_test_dir}/fakes/Fakes.h)
    endif()
    if(arg_INCLUDES)
        target_include_directories(${name} PRIVATE ${arg_INCLUDES})
    endif()
    if(arg_DEFINES)
        target_compile_definitions(${name} PRIVATE ${arg_DEFINES})
    endif()
    if(arg_DEPENDS)
        add_dependencies(${name} ${arg_DEPENDS})
    endif()
    add_test(NAME ${name} COMMAND ${name})

    if(WIN32)
        # It ends the process as the game does (app/FineProcesso.h).
        target_compile_options(${name} PRIVATE
            -include ${numerillo_test_dir}/windows/MainDiProva.h)
        target_link_libraries(${name} PRIVATE numerillo_app)
        set(timeout 900)
        if(arg_TIMEOUT GREATER timeout)
            set(timeout ${arg_TIMEOUT})
        endif()
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "${numerillo_wine_env}"
            LABELS "windows;${arg_LABELS}" TIMEOUT ${timeout})
        return()
    endif()

    set(env "QT_QPA_PLATFORM=offscreen" "QT_LOGGING_RULES=qt.qpa.*=false")
    if(arg_ENV MATCHES "(^|;)QT_QPA_PLATFORM=")
        list(REMOVE_AT env 0)
    endif()
    list(APPEND env ${arg_ENV})
    if(NOT arg_TIMEOUT)
        set(arg_TIMEOUT 600)
    endif()
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${arg_TIMEOUT})
    if(arg_LABELS)
        set_tests_properties(${name} PROPERTIES LABELS "${arg_LABELS}")
    endif()
endfunction()
