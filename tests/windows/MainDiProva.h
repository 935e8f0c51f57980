// Read before each Windows test's own source (-include): QTEST_MAIN and QTEST_GUILESS_MAIN
// as Qt Test has them, with the process ended as the game ends it (FineProcesso.h), once
// the test object and the application are gone and the log is written.
#pragma once

#include <QtTest>

#include <cstdio>

#include "FineProcesso.h"

#undef QTEST_MAIN_WRAPPER
#define QTEST_MAIN_WRAPPER(TestObject, ...)                                                        \
    static int numerilloProva(int argc, char *argv[]) {                                            \
        TESTLIB_SELFCOVERAGE_START(#TestObject)                                                    \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                         \
        __VA_ARGS__                                                                                \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }                                                                                              \
    int main(int argc, char *argv[]) {                                                             \
        /* Unbuffered: a test that dies still shows how far it came. */                            \
        std::setvbuf(stdout, nullptr, _IONBF, 0);                                                  \
        return numerillo::fineProcesso(numerilloProva(argc, argv));                                \
    }
