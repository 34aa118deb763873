#include "main/app_main.h"

#include "core/constants/api_constants.h"
#include "core/services/native_drop_service.h"
#include "core/services/system_menu_service.h"
#include "core/theme/app_fonts.h"
#include "main/video_component_registration.h"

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

QCoro::Task<void> appMain(
    AppMainSteps steps, AppRoot::Services services, RunApp runApp, std::function<QWidget *()> rootParent)
{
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
        QWidget *parent = rootParent ? rootParent() : nullptr;
        auto root = std::make_unique<AppRoot>(std::move(services), parent);
        if (runApp)
            runApp(std::move(root));
    } catch (...) {
        // Nothing is shown; the host's window stays hidden until a frame is painted.
    }
}
