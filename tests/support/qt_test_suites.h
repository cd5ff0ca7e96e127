#pragma once
// Several Qt Test classes in one test program. Each test file registers its class with
// TRIMORA_QTEST_SUITE(Class); the program's main (qt_test_suites.cpp) makes the
// QApplication and runs every registered class in turn.
//
// The shared test helpers (the scripted prompter, the picture builders) report with
// GoogleTest checks; outside a GoogleTest run those checks only record. Qt Test classes
// that use the helpers call takeHelperFailures() in cleanup() to turn them into
// failures of the test function that caused them.

#include <QObject>
#include <QString>

namespace testpic {

using QtSuiteFactory = QObject* (*)();
bool registerQtSuite(const char* name, QtSuiteFactory make);

// The messages of helper checks that failed since the last call; empty when none did.
QString takeHelperFailures();

} // namespace testpic

#define TRIMORA_QTEST_SUITE(Class)                                                          \
    namespace {                                                                             \
    const bool registered##Class =                                                          \
        ::testpic::registerQtSuite(#Class, []() -> QObject* { return new Class; });         \
    }

// For cleanup(): fails the test function when a helper check failed during it.
#define TRIMORA_VERIFY_HELPERS()                                                            \
    do {                                                                                    \
        const QString helperFailures = ::testpic::takeHelperFailures();                     \
        QVERIFY2(helperFailures.isEmpty(), qPrintable(helperFailures));                     \
    } while (false)
