#include "core/services/system_menu_service.h"

#include "core/services/channel_messenger.h"

#include <optional>

using namespace Qt::StringLiterals;

const QString SystemMenuService::channelName = u"com.vqgroup.player/system_menu"_s;
NavigatorKey SystemMenuService::navigatorKey;
std::function<void(const QString &)> SystemMenuService::onLanguageSelected;

namespace {

bool g_initialized = false;

// The language code of a "setLanguage" argument: the map entry "code", else "language" (a null
// entry counts as missing), in its text form; or a plain text. Anything else gives none.
std::optional<QString> languageCodeOf(const engine::ChannelValue &argument)
{
    if (argument.mapValue()) {
        const engine::ChannelValue *value = argument.find("code");
        if (!value || value->isNull())
            value = argument.find("language");
        if (!value || value->isNull())
            return std::nullopt;
        return QString::fromStdString(engine::textForm(*value));
    }
    if (const std::string *text = argument.textValue())
        return QString::fromStdString(*text);
    return std::nullopt;
}

} // namespace

void SystemMenuService::initialize()
{
    if (g_initialized)
        return;
    g_initialized = true;
    ChannelMessenger::instance().setMethodCallHandler(channelName.toStdString(), &SystemMenuService::handleMethodCall);
}

bool SystemMenuService::isInitialized()
{
    return g_initialized;
}

void SystemMenuService::handleMethodCall(const engine::MethodCall &call)
{
    QWidget *context = navigatorKey.currentContext();
    const std::string &method = call.method;
    if (method == "setLanguage") {
        const std::optional<QString> code = languageCodeOf(call.argument);
        if (code && onLanguageSelected) {
            // A copy: the hook may be refilled while it runs.
            const auto hook = onLanguageSelected;
            hook(*code);
        }
    } else if (method == "showAbout") {
        if (context)
            showAboutDialog(context);
    } else if (method == "checkForUpdates") {
        if (context)
            showUpdateDialog(context);
    } else if (method == "openSettings" || method == "showSettings") {
        if (context)
            showSettingsDialog(context);
    }
}
