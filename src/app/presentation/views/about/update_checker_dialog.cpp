/*
 * Builds the widgets of both faces, checking and result, once, then sends one request and redraws
 * from m_state. The path runs from the constructor through _checkLatestRelease() and
 * fetchRelease() into m_state.release; the callback given to track() and a language change both
 * end in _applyState(), which alone sets the texts, the badge and which face is visible. Widgets
 * must exist before the request starts, because _applyState() uses them without null checks.
 */
#include "presentation/views/about/update_checker_dialog.h"

#include "core/constants/app_version.h"
#include "core/localization/app_localizations.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "data/models/json_read.h"
#include "data/services/api_service_session.h"
#include "presentation/pages/page_task.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/progress_ring.h"
#include "presentation/widgets/text_label.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using lang::pick;

namespace {

// The same text as ReleaseInfo's default channel, so the default is translated in Arabic too. The
// comparison in _applyState() is exact: a channel spelled in another way is shown as the server
// sent it.
const QString productionStable = u"Production Stable"_s;

// The text form of an entry of the answer, `fallback` when it is missing or null, trimmed.
QString entryText(const Json &answer, const char *key, const QString &fallback)
{
    // The qualified name matters: plain pick in this source is lang::pick, which chooses between
    // an English and an Arabic text. Trimming keeps stray blanks from making two equal versions
    // differ; a version of blanks alone becomes empty, which updateAvailable() does not count as
    // an update.
    const Json *value = jsonread::pick(answer, key);
    return (value ? jsonread::textForm(value) : fallback).trimmed();
}

// Asks the server and reads its answer; the client lives as long as the request.
QCoro::Task<ReleaseInfo> fetchRelease(std::shared_ptr<ApiService> api)
{
    // `api` is taken by value, so the coroutine frame holds its own share of the client while the
    // answer is awaited. A reference parameter could dangle once the dialog and its m_api are
    // gone.
    QCoro::Task<Json> request = api->checkAppVersion();
    const Json answer = co_await std::move(request);
    ReleaseInfo info;
    // The value already in `info` is the fallback, so a missing entry keeps the struct's default.
    // An answer with just client_version "1.2.0" gives that version and the channel "Production
    // Stable".
    info.latestVersion = entryText(answer, "client_version", info.latestVersion);
    info.releaseChannel = entryText(answer, "release_channel", info.releaseChannel);
    co_return info;
}

} // namespace

// Without a ready answer there is no ReleaseInfo to compare, so the result is false while checking
// and after a failure; callers must test those states themselves. With "1.2.0" installed, an
// answer of "1.2" gives true, since no version parts are parsed.
bool UpdateCheckViewState::updateAvailable() const
{
    const ReleaseInfo *info = release.valueIfReady();
    return info && !info->latestVersion.isEmpty() && info->latestVersion != appversion::installed();
}

// Returns a copy, which stays valid whatever happens to the state. The defaults are not an answer:
// after a failure latestVersion reads "1.0.0", so it must not be presented as the server's
// version.
ReleaseInfo UpdateCheckViewState::shown() const
{
    const ReleaseInfo *info = release.valueIfReady();
    return info ? *info : ReleaseInfo{};
}

// A client passed in is shared with the caller; without one the dialog makes its own. m_api is
// therefore set before the request needs it.
UpdateCheckerDialog::UpdateCheckerDialog(QWidget *parent, std::shared_ptr<ApiService> api)
    : DialogFrame(parent), m_api(api ? std::move(api) : std::make_shared<ApiService>())
{
    setObjectName(u"update_dialog"_s);
    setPanelWidth(420);
    _build();
    // Comes after _build(), since the answer's callback writes into the widgets created there.
    _checkLatestRelease();
}

UpdateCheckerDialog::~UpdateCheckerDialog() = default;

// Closing deletes the dialog, so the returned pointer is valid only until then; a caller that
// keeps it longer needs a guarded pointer. open() shows the dialog without a nested event loop.
UpdateCheckerDialog *UpdateCheckerDialog::openAbove(QWidget *context)
{
    auto *dialog = new UpdateCheckerDialog(context);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setDismissOnClickOutside(true);
    dialog->open();
    return dialog;
}

// Creates the widgets without any text. The wording is left to _applyState(), so a language change
// can rewrite it without rebuilding the layout. Qt parents own all widgets made here.
void UpdateCheckerDialog::_build()
{
    // While checking: the ring and two lines.
    m_checking = new QWidget(panel());
    m_checking->setObjectName(u"update_checking"_s);
    auto *checking = new QVBoxLayout(m_checking);
    checking->setContentsMargins(0, 8, 0, 8);
    checking->setSpacing(12);
    m_ring = new ProgressRing(40, AppColors::highlight, m_checking);
    m_ring->setObjectName(u"update_checking_ring"_s);
    checking->addWidget(m_ring, 0, Qt::AlignHCenter);
    m_checkingTitle = new TextLabel(TextRole::TitleMedium, m_checking);
    m_checkingTitle->setAlignment(Qt::AlignCenter);
    m_checkingTitle->setWordWrap(true);
    checking->addWidget(m_checkingTitle);
    m_checkingText = new TextLabel(TextRole::BodyMedium, m_checking);
    m_checkingText->setAlignment(Qt::AlignCenter);
    m_checkingText->setWordWrap(true);
    checking->addWidget(m_checkingText);
    column()->addWidget(m_checking);

    // Afterwards: the badge, the title, the text, the channel box and OK.
    m_result = new QWidget(panel());
    m_result->setObjectName(u"update_result"_s);
    auto *result = new QVBoxLayout(m_result);
    result->setContentsMargins(0, 0, 0, 0);
    result->setSpacing(12);
    m_badge = new QLabel(m_result);
    m_badge->setObjectName(u"update_status_badge"_s);
    // The fixed 64 pixels belong with the 32px border radius set in _applyState(): half the side
    // makes the badge a circle. Change both together.
    m_badge->setFixedSize(64, 64);
    m_badge->setAlignment(Qt::AlignCenter);
    // The badge's text is a character of this icon font; in another font it would not draw as the
    // icon.
    m_badge->setFont(MaterialIcons::font(34));
    result->addWidget(m_badge, 0, Qt::AlignHCenter);
    m_title = new TextLabel(TextRole::TitleLarge, m_result);
    m_title->setObjectName(u"update_title"_s);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    accessibility::markAsHeading(m_title);
    result->addWidget(m_title);
    m_message = new TextLabel(TextRole::BodyMedium, m_result);
    m_message->setObjectName(u"update_message"_s);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    result->addWidget(m_message);
    auto *channel = new QFrame(m_result);
    channel->setObjectName(u"update_channel_box"_s);
    AppTheme::setVariant(channel, u"panel"_s);
    auto *channelRow = new QHBoxLayout(channel);
    channelRow->setContentsMargins(14, 10, 14, 10);
    m_channelLabel = new TextLabel(channel);
    m_channelLabel->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(AppColors::textMuted)));
    channelRow->addWidget(m_channelLabel);
    m_channelValue = new TextLabel(channel);
    m_channelValue->setObjectName(u"update_channel_value"_s);
    m_channelValue->setWordWrap(true);
    // Trailing follows the layout direction: the right edge in English, the left edge in a
    // right-to-left layout.
    m_channelValue->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    channelRow->addWidget(m_channelValue, 1);
    result->addWidget(channel);
    column()->addWidget(m_result);

    // A child of the panel and not of m_result, so OK stays visible during the check and the
    // dialog can be closed before the answer comes.
    m_ok = new QPushButton(panel());
    m_ok->setObjectName(u"update_ok_btn"_s);
    m_ok->setDefault(true);
    AppTheme::setVariant(m_ok, u"primary"_s);
    column()->addWidget(m_ok);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
}

void UpdateCheckerDialog::_checkLatestRelease()
{
    // A dialog closed before the answer drops it (track checks that the dialog still lives).
    track(this, m_state.release, fetchRelease(m_api), [this] { _applyState(); });
}

// The base class handles the event first. A language change then redraws from the stored state and
// sends no new request.
void UpdateCheckerDialog::changeEvent(QEvent *event)
{
    DialogFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        _applyState();
}

// Can run any number of times, as it derives everything from m_state, the current language and the
// theme. While checking, it leaves the result labels alone and returns early; a later call fills
// them. Both paths end in refit(), after the texts and the visibility are set.
void UpdateCheckerDialog::_applyState()
{
    const bool ar = lang::isArabic();
    const AppTheme &theme = AppTheme::current();
    const bool checking = m_state.isChecking();
    const bool failed = m_state.checkFailed();
    const bool update = m_state.updateAvailable();
    const ReleaseInfo info = m_state.shown();
    const QString current = appversion::installed();

    setWindowTitle(pick(ar, u"Check for Updates"_s, u"التحقق من التحديثات"_s));
    m_checking->setVisible(checking);
    m_result->setVisible(!checking);
    m_checkingTitle->setText(pick(ar, u"Checking for Updates..."_s, u"جارٍ التحقق من التحديثات..."_s));
    m_checkingText->setText(
        pick(ar, u"Querying ZE Zudiz release server..."_s, u"جارٍ الاستعلام من خادم إصدارات ZE Zudiz..."_s));
    m_ok->setText(buttonText(pick(ar, u"OK"_s, u"حسناً"_s)));
    if (checking) {
        refit();
        return;
    }

    // The badge: an update in cyan, up to date in green, a failed check in a neutral grey.
    const QColor badgeColor = update ? AppColors::highlight : failed ? AppColors::textMuted : AppColors::success;
    // Tests the cases in the same order as the colour above, so icon and colour always describe
    // the same outcome.
    const QString glyph = update ? u"system_update"_s : failed ? u"cloud_off"_s : u"check"_s;
    m_badge->setText(MaterialIcons::glyph(glyph));
    // The visible text is only an icon character, so assistive tools get the icon's name instead,
    // such as "check".
    m_badge->setAccessibleName(glyph);
    m_badge->setStyleSheet(u"color: %1; background: %2; border: 1px solid %3; border-radius: 32px;"_s.arg(
        AppColors::css(badgeColor), AppColors::css(AppColors::withOpacity(badgeColor, 0.14)),
        AppColors::css(AppColors::withOpacity(badgeColor, 0.45))));

    // Server texts (version, channel) are shown as plain text: every label here is plain text.
    if (update) {
        m_title->setText(pick(ar, u"Update Available (v"_s, u"يتوفر تحديث جديد (v"_s) + info.latestVersion + u')');
        m_message->setText(ar ? u"يتوفر إصدار إنتاجي أحدث (v"_s + info.latestVersion +
                    u") على ZE Zudiz. الإصدار المثبّت حالياً: v"_s + current + u'.'
                              : u"A newer production build (v"_s + info.latestVersion +
                    u") is available on ZE Zudiz. Current installed version: v"_s + current + u'.');
    } else if (failed) {
        // Uses `current` alone: after a failure `info` holds defaults, not a server version.
        m_title->setText(AppLocalizations::text(u"update_check_failed"));
        m_message->setText(ar ? u"تم التحقق محلياً من الإصدار المثبّت v"_s + current +
                    u". سيستأنف التحقق السحابي المباشر عند توفر الاتصال بخادم API."_s
                              : u"Installed version v"_s + current +
                    u" verified locally. Live cloud update check will resume when the API server is reachable."_s);
    } else {
        m_title->setText(pick(ar, u"Orvana is Up to Date"_s, u"تطبيق Orvana محدّث بالكامل"_s));
        m_message->setText(ar ? u"الإصدار "_s + current + u" يطابق أحدث إصدار إنتاجي (v"_s + info.latestVersion +
                    u") موثّق على ZE Zudiz."_s
                              : u"Version "_s + current + u" matches the latest production release (v"_s +
                    info.latestVersion + u") verified on ZE Zudiz."_s);
    }

    m_channelLabel->setText(pick(ar, u"Release Channel"_s, u"قناة الإصدار"_s));
    m_channelLabel->setFont(theme.bodyFont(13));
    // Only the known channel has a translation. After a failure the default channel goes through
    // here as well, giving "Production Stable (Local)" in English.
    QString channel = info.releaseChannel == productionStable
        ? pick(ar, productionStable, u"الإصدار الإنتاجي المستقر"_s)
        : info.releaseChannel;
    if (failed)
        channel += pick(ar, u" (Local)"_s, u" (محلي)"_s);
    m_channelValue->setText(channel);
    m_channelValue->setFont(theme.labelFont(12, 700));
    m_channelValue->setStyleSheet(
        u"color: %1;"_s.arg(AppColors::css(failed ? AppColors::textMuted : AppColors::success)));
    refit();
}
