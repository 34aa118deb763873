/*
 * Runs the app's start-up as a coroutine: standard() fills a table of step functions, and appMain
 * calls them in a fixed order, makes the root view and passes it on. An exception from a step
 * skips what remains, the root included, and ends as one text given to the failure callback.
 */
#include "main/app_main.h"

#include "core/constants/api_constants.h"
#include "core/services/native_drop_service.h"
#include "core/services/system_menu_service.h"
#include "core/theme/app_fonts.h"
#include "data/services/api_errors.h"
#include "main/video_component_registration.h"

#include <exception>

using namespace Qt::StringLiterals;

AppMainSteps AppMainSteps::standard()
{
    AppMainSteps steps;
    steps.initializeBinding = [] { AppFonts::ensureTextLoaded(); };
    steps.initializeBaseAddress = &ApiConstants::initialize;
    steps.registerVideoComponent = &::registerVideoComponent;
    steps.initializeSystemMenu = &SystemMenuService::initialize;
    steps.initializeFileDrop = [] { NativeDropService::instance().initialize(); };
    return steps;
}

// The parameters are taken by value because the coroutine may still be suspended at its co_await
// when the caller has returned. An empty step is skipped.
QCoro::Task<void> appMain(AppMainSteps steps, AppRoot::Services services, RunApp runApp,
    std::function<QWidget *()> rootParent, StartupFailed failed)
{
    std::exception_ptr failure;
    try {
        if (steps.initializeBinding)
            steps.initializeBinding();
        if (steps.initializeBaseAddress) {
            auto settling = steps.initializeBaseAddress();
            co_await std::move(settling);
        }
        if (steps.registerVideoComponent)
            steps.registerVideoComponent();
        if (steps.initializeSystemMenu)
            steps.initializeSystemMenu();
        if (steps.initializeFileDrop)
            steps.initializeFileDrop();
        // Asked only now, after the await, since a view may have appeared or gone in the meantime.
        QWidget *parent = rootParent ? rootParent() : nullptr;
        auto root = std::make_unique<AppRoot>(std::move(services), parent);
        if (runApp)
            runApp(std::move(root));
    } catch (...) {
        failure = std::current_exception();
    }
    // A start-up that failed leaves no window to see: the one who started it says so.
    if (failure && failed) {
        const QString reason = apiErrorDisplayText(failure);
        // A failure whose display text is empty still reaches the callback with a readable reason.
        failed(reason.isEmpty() ? u"An unknown error occurred."_s : reason);
    }
}
