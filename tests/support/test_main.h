#pragma once
// Test programs hold several test classes (every tst_*.cpp of an area, tests/CMakeLists.txt):
// a test file registers its class with ORVANA_TEST (a QApplication, as QTEST_MAIN) or
// ORVANA_GUILESS_TEST (a QCoreApplication, as QTEST_GUILESS_MAIN) instead of defining main().
// The program runs the test named by its first argument (the file's name, as CTest names it:
// `tests_data_services tst_api_session [Qt Test options]`), or every test it holds in turn.

#include <QObject>

#include <memory>

namespace testsupport {

enum class TestApplication { widgets, console };

using TestFactory = std::unique_ptr<QObject> (*)();

struct TestRegistration {
    TestRegistration(const char *sourceFile, TestApplication application, TestFactory make);
};

} // namespace testsupport

#define ORVANA_TEST_REGISTER(TestObject, application)                                                                  \
    static const testsupport::TestRegistration orvanaTestRegistration##TestObject{                                     \
        __FILE__, application, [] { return std::unique_ptr<QObject>(new TestObject); }};

#define ORVANA_TEST(TestObject) ORVANA_TEST_REGISTER(TestObject, testsupport::TestApplication::widgets)
#define ORVANA_GUILESS_TEST(TestObject) ORVANA_TEST_REGISTER(TestObject, testsupport::TestApplication::console)
