#include "support/qt_test_suites.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace testpic {
namespace {

struct Suite {
    const char* name;
    QtSuiteFactory make;
};

// Filled by static initialisers of the test files, before main runs.
std::vector<Suite>& suites()
{
    static std::vector<Suite> all;
    return all;
}

} // namespace

bool registerQtSuite(const char* name, QtSuiteFactory make)
{
    suites().push_back({name, make});
    return true;
}

QString takeHelperFailures()
{
    static int seen = 0;
    const ::testing::TestResult& result = ::testing::UnitTest::GetInstance()->ad_hoc_test_result();
    QString messages;
    for (; seen < result.total_part_count(); ++seen) {
        const ::testing::TestPartResult& part = result.GetTestPartResult(seen);
        if (part.failed())
            messages += QString::fromUtf8(part.message()) + QLatin1Char('\n');
    }
    return messages;
}

} // namespace testpic

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int failedSuites = 0;
    for (const testpic::Suite& suite : testpic::suites()) {
        std::unique_ptr<QObject> tests(suite.make());
        if (QTest::qExec(tests.get(), argc, argv) != 0)
            ++failedSuites;
    }
    return failedSuites == 0 ? 0 : 1;
}
