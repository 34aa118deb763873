// Renders the home dashboard and the About page in English and Arabic to PNG files, for a look by
// eye: the home page of a guest and of the demo student, wide (1300) and narrow (600), its loading
// placeholders, and the About page wide and narrow. The courses come from the demo academy.
// Usage: bench_home_screens [output folder]   (run with QT_QPA_PLATFORM=offscreen)

#include "support/spin.h"

#include "core/constants/api_constants.h"
#include "core/constants/app_colors.h"
#include "core/localization/app_localizations.h"
#include "core/platform/preference_store.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "data/services/api_service.h"
#include "data/services/network_image_loader.h"
#include "presentation/views/about/about_academy_view.h"
#include "presentation/views/home/academy_home_view.h"
#include "presentation/widgets/course_thumbnail_image.h"
#include "support/await_blocked.h"
#include "support/demo_academy.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QScrollArea>
#include <QTextStream>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The whole page, not only the part the scroll area shows.
// `wait`: until the thumbnails in view have arrived; else at once (the loading view).
bool save(QWidget *page, const QString &scrollKey, const QString &path, bool wait = true)
{
    if (wait) {
        testsupport::settle(80);
        testsupport::waitFor(
            [page] {
                for (auto *thumb : page->findChildren<CourseThumbnailImage *>()) {
                    if (thumb->status() == CourseThumbnailImage::Status::Loading)
                        return false;
                }
                return true;
            },
            5000);
        testsupport::settle(40);
    }
    // On the window's background, which the page lets through.
    QWidget *content = page->findChild<QScrollArea *>(scrollKey)->widget();
    QPixmap picture(content->size() * content->devicePixelRatioF());
    picture.setDevicePixelRatio(content->devicePixelRatioF());
    picture.fill(AppColors::background);
    content->render(&picture, {}, {}, QWidget::DrawChildren);
    return picture.save(path);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"home_screens"_s;
    QDir().mkpath(out);
    QTextStream console(stdout);
    console << "fonts complete: " << (AppFonts::ensureLoaded() ? "yes" : "no") << "\n";

    testsupport::DemoAcademy academy;
    if (!academy.start()) {
        console << "the demo academy did not start:\n" << academy.output() << "\n";
        return 1;
    }
    ApiConstants::setPreferenceStore(std::make_shared<MemoryPreferenceStore>());
    testsupport::awaitBlocked(ApiConstants::setRuntimeOverride(academy.baseUrl()));
    NetworkImageLoader::shared().setDiskCacheDirectory(QString());
    const testsupport::DemoAcademy::Session session = academy.signIn(u"student"_s);
    const auto student = std::make_shared<const UserModel>(UserModel::fromJson(session.user).copyWith(session.token));

    QStringList written;
    int expected = 0;
    const auto shoot = [&](QWidget *page, const QString &scrollKey, const QString &name, bool wait = true) {
        ++expected;
        const QString path = out + u'/' + name + u".png"_s;
        if (save(page, scrollKey, path, wait))
            written << path;
    };
    for (const QString &lang : {u"en"_s, u"ar"_s}) {
        AppTheme::forLanguage(lang).applyTo(app);
        AppLocalizations::setCurrentLanguage(lang);
        testsupport::settle(40);

        for (const auto &[who, user] :
            {std::pair{u"guest"_s, std::shared_ptr<const UserModel>()}, std::pair{u"student"_s, student}}) {
            ApiService::setSessionToken(user ? std::optional<QString>(user->token()) : std::nullopt);
            for (const auto &[width, size] : {std::pair{1300, u"wide"_s}, {600, u"narrow"_s}}) {
                PageContext context;
                context.user = user;
                AcademyHomeView page(context);
                page.resize(width, 1000);
                page.show();
                if (who == u"guest" && size == u"wide")
                    shoot(&page, u"home_scroll"_s, u"home_loading_%1"_s.arg(lang), false);
                testsupport::waitFor([&page] { return !page.state().isLoading; }, 10000);
                shoot(&page, u"home_scroll"_s, u"home_%1_%2_%3"_s.arg(who, size, lang));
            }
        }
        ApiService::setSessionToken(std::nullopt);

        for (const auto &[width, size] : {std::pair{1300, u"wide"_s}, {600, u"narrow"_s}}) {
            AboutAcademyView page;
            page.resize(width, 1000);
            page.show();
            shoot(&page, u"about_scroll"_s, u"about_%1_%2"_s.arg(size, lang));
        }
    }
    for (const QString &path : written)
        console << path << "\n";
    return written.size() == expected ? 0 : 1;
}
