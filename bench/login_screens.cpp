// Renders the sign-in view (both tabs, the sign-in form with its validation messages and the error
// banner, and the password-reset notice) and both of its dialogs (both steps of the password reset) in English and in Arabic
// to PNG files, for a look by eye. Uses the fake academy server for the answers.
// Usage: bench_login_screens [output folder]   (run with QT_QPA_PLATFORM=offscreen)

#include "core/constants/api_constants.h"
#include "core/localization/app_localizations.h"
#include "core/platform/memory_secret_store.h"
#include "core/platform/preference_store.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "data/models/json_read.h"
#include "data/services/api_service.h"
#include "presentation/viewmodels/auth_view_model.h"
#include "presentation/views/auth/forgot_password_reset_dialog.h"
#include "presentation/views/auth/login_view.h"
#include "presentation/views/auth/server_config_dialog.h"
#include "presentation/widgets/notice_host.h"
#include "support/await_blocked.h"
#include "support/fake_academy_server.h"
#include "support/spin.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>

#include <functional>

namespace {

using testsupport::settle;
using testsupport::waitFor;

// Settling first lets pending layout and paint events run, so the grab shows the state the caller
// has just set up. It returns false when the PNG can't be written; callers then leave the path out
// of their list, which in the end changes the exit code.
bool save(QWidget *w, const QString &path)
{
    settle(60);
    return w->grab().save(path);
}

// Searches all descendants of the root by object name. A name that matches no line edit is skipped
// silently, so a renamed field shows up only as an empty box in the picture.
void type(QWidget *root, const char *name, const QString &text)
{
    if (auto *edit = root->findChild<QLineEdit *>(QString::fromLatin1(name)))
        edit->setText(text);
}

// The click runs directly connected slots before it returns, but a request they start is still
// pending, hence the waits after some calls. A disabled button ignores it.
void click(QWidget *root, const char *name)
{
    if (auto *button = root->findChild<QPushButton *>(QString::fromLatin1(name)))
        button->click();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("login_screens");
    // The result isn't checked: if the folder can't be made, each save fails and the program ends
    // with 1.
    QDir().mkpath(out);
    QTextStream console(stdout);
    console << "fonts complete: " << (AppFonts::ensureLoaded() ? "yes" : "no") << "\n";

    testsupport::FakeAcademyServer server;
    // Scripted once for both languages. The refusal is what puts an error in the view model for
    // the banner picture.
    server.on("POST", "/api/login").reply(401, Json{{"message", "Invalid email or password."}});
    server.on("POST", "/api/password/forgot").reply(200, Json{{"success", true}});
    ApiConstants::setPreferenceStore(std::make_shared<MemoryPreferenceStore>());
    // Blocks until the override is in place, so that requests made in the loop go to the fake
    // server.
    testsupport::awaitBlocked(ApiConstants::setRuntimeOverride(server.baseUrl()));

    QStringList written;
    for (const QString &lang : {QStringLiteral("en"), QStringLiteral("ar")}) {
        // Theme and language are set before the widgets are built, so each pass constructs them in
        // its own language and font setup.
        AppTheme::forLanguage(lang).applyTo(app);
        AppLocalizations::setCurrentLanguage(lang);
        settle(60);

        // Declared outside the view's block because the view takes a raw pointer to it and must be
        // destroyed first. A new one per language also keeps the English pass's login error out of
        // the Arabic pictures.
        AuthViewModel holder(std::make_shared<MemorySecretStore>(), std::make_shared<MemoryPreferenceStore>());
        {
            LoginView view(&holder);
            view.resize(620, 860);
            view.show();
            QString path = out + QStringLiteral("/login_sign_in_%1.png").arg(lang);
            if (save(&view, path))
                written << path;

            // Validation messages under the fields, then the holder's error in the banner.
            type(&view, "login_email_field", QStringLiteral("ada@host"));
            type(&view, "login_password_field", QStringLiteral("short"));
            click(&view, "login_submit_btn");
            path = out + QStringLiteral("/login_sign_in_errors_%1.png").arg(lang);
            if (save(&view, path))
                written << path;
            // Well-formed values this time, so the form submits them and the server's 401 comes
            // back.
            type(&view, "login_email_field", QStringLiteral("ada@example.com"));
            type(&view, "login_password_field", QStringLiteral("wrong-password"));
            click(&view, "login_submit_btn");
            // Waits for both the message and the end of loading, so the picture has the banner and
            // no busy state. After 3 seconds it goes on regardless.
            waitFor([&] { return holder.errorMessage().has_value() && !holder.isLoading(); }, 3000);
            path = out + QStringLiteral("/login_sign_in_banner_%1.png").arg(lang);
            if (save(&view, path))
                written << path;

            // The notice a successful password reset leaves over the window.
            NoticeHost::show(&view,
                Notice(lang == QLatin1String("ar")
                        ? QStringLiteral("تمت إعادة تعيين كلمة المرور بنجاح. يمكنك تسجيل الدخول الآن.")
                        : QStringLiteral("Password reset successfully. Sign in with your new password."),
                    AppColors::success)
                    .withIcon(QStringLiteral("check_circle")));
            path = out + QStringLiteral("/login_notice_%1.png").arg(lang);
            if (save(&view, path))
                written << path;
            // Otherwise the notice could still cover the register tab in the next pictures.
            NoticeHost::of(&view)->dismiss();

            view.setCurrentTab(LoginView::RegisterTab);
            path = out + QStringLiteral("/login_register_%1.png").arg(lang);
            if (save(&view, path))
                written << path;

            // A narrow window uses tighter margins.
            view.resize(420, 860);
            path = out + QStringLiteral("/login_register_narrow_%1.png").arg(lang);
            if (save(&view, path))
                written << path;
        }

        {
            ForgotPasswordResetDialog reset(
                AppLocalizations::current(), QStringLiteral("ada@example.com"), std::make_shared<ApiService>());
            // Shown without a nested event loop, so the code below can go on to drive the dialog.
            reset.show();
            QString path = out + QStringLiteral("/reset_step1_%1.png").arg(lang);
            if (save(&reset, path))
                written << path;
            click(&reset, "forgot_send_code_btn");
            // The code and password belong to the second step, so typing waits until the server
            // has accepted the first.
            waitFor([&] { return reset.codeSent(); }, 3000);
            type(&reset, "forgot_code_field", QStringLiteral("123456"));
            type(&reset, "forgot_new_pw_field", QStringLiteral("new-password"));
            path = out + QStringLiteral("/reset_step2_%1.png").arg(lang);
            if (save(&reset, path))
                written << path;
        }

        {
            ServerConfigDialog dialog(lang == QLatin1String("ar"));
            dialog.show();
            QString path = out + QStringLiteral("/server_dialog_%1.png").arg(lang);
            if (save(&dialog, path))
                written << path;
            // The answer must be registered before the click that asks for it.
            server.on("GET", "/api/site-config").reply(200, Json{{"name", "academy"}});
            click(&dialog, "server_url_test_btn");
            // Not testing is also true before the test begins; requiring a status message as well
            // keeps the wait from ending too early.
            waitFor([&] { return !dialog.isTesting() && dialog.statusMessage().has_value(); }, 3000);
            path = out + QStringLiteral("/server_dialog_tested_%1.png").arg(lang);
            if (save(&dialog, path))
                written << path;
        }
    }
    for (const QString &path : written)
        console << path << "\n";
    // Each language gives six sign-in view pictures, two of the reset dialog and two of the server
    // dialog: 10 x 2 = 20. Adding or removing a picture means changing this number, or a complete
    // run returns 1.
    return written.size() == 20 ? 0 : 1;
}
