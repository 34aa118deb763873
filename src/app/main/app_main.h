#pragma once
// The app's entry point. The start-up runs strictly in this order:
//   1. the binding: the bundled fonts, so that the root can be themed;
//   2. the server base address (ApiConstants::initialize), awaited: it is settled before any page
//      can issue a request;
//   3. the video component's registration;
//   4. the receiver of the host's menu channel (SystemMenuService::initialize);
//   5. the receiver of the host's file-drop channel (NativeDropService::initialize);
//   6. a new root view AppRoot, handed to the engine through `runApp`. It is made inside the
//      widget `rootParent` names at that moment (the engine's view), when there is one: a tree of
//      widgets moved under another parent is styled anew, every widget of it.
// Each step is a replaceable function, so that tests can watch the order.

#include "main/app_root.h"

#include <QCoroTask>

#include <functional>
#include <memory>

struct AppMainSteps {
    std::function<void()> initializeBinding;
    std::function<QCoro::Task<void>()> initializeBaseAddress;
    std::function<void()> registerVideoComponent;
    std::function<void()> initializeSystemMenu;
    std::function<void()> initializeFileDrop;

    // The program's own steps.
    static AppMainSteps standard();
};

using RunApp = std::function<void(std::unique_ptr<AppRoot> root)>;
// Told why the start-up failed (the failure's text); the root view is not made then.
using StartupFailed = std::function<void(const QString &reason)>;

// Completes once the root view has been handed to `runApp`, or once a failing step has been
// reported to `failed`. Never fails itself: it is started without being awaited.
QCoro::Task<void> appMain(AppMainSteps steps, AppRoot::Services services, RunApp runApp,
    std::function<QWidget *()> rootParent = {}, StartupFailed failed = {});
