// The main() of every test program (tests/support/test_main.h): it runs one registered test class
// or all of them, each as QTEST_MAIN would run it alone.
#include "support/test_main.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct RegisteredTest {
    std::string name; // the source file's name without its folder and extension
    const char *sourceFile;
    testsupport::TestApplication application;
    testsupport::TestFactory make;
};

std::vector<RegisteredTest> &registeredTests()
{
    static std::vector<RegisteredTest> tests;
    return tests;
}

std::string testName(const char *sourceFile)
{
    std::string name = sourceFile;
    if (const auto slash = name.find_last_of('/'); slash != std::string::npos) {
        name.erase(0, slash + 1);
    }
    if (const auto dot = name.find('.'); dot != std::string::npos) {
        name.erase(dot);
    }
    return name;
}

} // namespace

testsupport::TestRegistration::TestRegistration(const char *sourceFile, TestApplication application, TestFactory make)
{
    registeredTests().push_back({testName(sourceFile), sourceFile, application, make});
}

int main(int argc, char *argv[])
{
    std::vector<const RegisteredTest *> chosen;
    std::vector<char *> arguments(argv, argv + argc);
    if (argc > 1 && argv[1][0] != '-') {
        const auto found = std::find_if(registeredTests().begin(), registeredTests().end(),
            [&](const RegisteredTest &test) { return test.name == argv[1]; });
        if (found == registeredTests().end()) {
            std::fprintf(stderr, "No test named %s here. This program holds:\n", argv[1]);
            for (const RegisteredTest &test : registeredTests()) {
                std::fprintf(stderr, "  %s\n", test.name.c_str());
            }
            return 2;
        }
        chosen.push_back(&*found);
        arguments.erase(arguments.begin() + 1);
    } else {
        for (const RegisteredTest &test : registeredTests()) {
            chosen.push_back(&test);
        }
    }
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);

    const bool widgets = std::any_of(chosen.begin(), chosen.end(),
        [](const RegisteredTest *test) { return test->application == testsupport::TestApplication::widgets; });
    std::unique_ptr<QCoreApplication> app = widgets ? std::make_unique<QApplication>(count, arguments.data())
                                                    : std::make_unique<QCoreApplication>(count, arguments.data());
    app->setAttribute(Qt::AA_Use96Dpi, true);

    int failures = 0;
    for (const RegisteredTest *test : chosen) {
        const std::unique_ptr<QObject> object = test->make();
        QTest::setMainSourcePath(test->sourceFile);
        failures += QTest::qExec(object.get(), count, arguments.data());
    }
    // What the tests let go with deleteLater (clients with their network managers, whose worker
    // threads would otherwise still deliver events while the application goes) goes before it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return failures;
}
