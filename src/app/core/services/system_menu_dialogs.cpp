// The dialogs behind the menu commands (About, update check, Preferences).
//
// Seam: these three functions are the only way in. For now each opens a plain notice above the
// context; the dialogs themselves replace the bodies below and keep the signatures (open above
// `context`, return at once, result unused).

#include "core/localization/language.h"
#include "core/services/system_menu_service.h"

#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace {

void openNotice(QWidget *context, const QString &objectName, const QString &title, const QString &text)
{
    auto *box = new QMessageBox(QMessageBox::Information, title, text, QMessageBox::Ok, context);
    box->setObjectName(objectName);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace

void SystemMenuService::showAboutDialog(QWidget *context)
{
    openNotice(context, u"about_dialog"_s, lang::pick(u"About Orvana"_s, u"حول Orvana"_s),
        u"ORVANA\n1.0.0 (Build 2026.11-RELEASE)"_s);
}

void SystemMenuService::showUpdateDialog(QWidget *context)
{
    openNotice(context, u"update_dialog"_s, lang::pick(u"Check for Updates..."_s, u"التحقق من التحديثات..."_s),
        lang::pick(u"Installed version: 1.0.0"_s, u"الإصدار المثبّت: 1.0.0"_s));
}

void SystemMenuService::showSettingsDialog(QWidget *context)
{
    openNotice(context, u"settings_dialog"_s, lang::pick(u"Preferences..."_s, u"التفضيلات..."_s),
        lang::pick(u"Language: English"_s, u"اللغة: العربية"_s));
}
