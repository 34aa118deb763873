/*
 * Shows a certificate card in a dialog, with a status banner above it and buttons below to copy
 * the id, copy the link or save an image. The certificate, the verification status and the running
 * flags live in `m_state`; actions change that state, and one method then brings the widgets in
 * line with it. An optional live check may replace both the certificate and the status after the
 * dialog has opened. The panel's height is worked out from the card's, and again whenever the card
 * or the window changes size.
 */
#include "presentation/widgets/official_certificate_dialog.h"

#include "core/constants/app_colors.h"
#include "core/localization/app_localizations.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "data/services/api_service_purchase.h"
#include "presentation/pages/page_task.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/busy_button.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/certificate_image_export.h"
#include "presentation/widgets/flow_layout.h"
#include "presentation/widgets/focus_chain.h"
#include "presentation/widgets/notice_host.h"
#include "presentation/widgets/official_certificate_card.h"
#include "presentation/widgets/progress_ring.h"
#include "presentation/widgets/text_label.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The least room kept above and below the panel in the window it opens over.
constexpr int windowMargin = 24;

bool isValid(const QString &status)
{
    return status == u"valid";
}

} // namespace

// `_build` reads the certificate and the status, so `m_state` is filled first. The live check
// starts last, when the widgets that show its progress exist.
OfficialCertificateDialog::OfficialCertificateDialog(
    VerifiedCertificateModel certificate, bool liveVerify, QWidget *parent)
    : DialogFrame(parent)
{
    setObjectName(QStringLiteral("official_certificate_dialog"));
    // Over a window: a dimming barrier, and a click outside the panel closes the dialog.
    setDismissOnClickOutside(true);
    setPanelWidth(maximumWidth);
    m_state.displayCert = std::move(certificate);
    // The opening status comes from the certificate alone, so the banner has something to say
    // before a live answer arrives, or when none is asked for.
    m_state.verificationStatus = m_state.displayCert.isVerified() ? QStringLiteral("valid") : QStringLiteral("revoked");
    _build();
    _applyState();
    if (liveVerify)
        _runLiveVerification();
}

OfficialCertificateDialog::~OfficialCertificateDialog() = default;

// Opens the dialog over the window that holds `over`, or without a parent when `over` is null. The
// dialog deletes itself on closing, so a caller that keeps the returned pointer must guard it, for
// example with a `QPointer`.
OfficialCertificateDialog *OfficialCertificateDialog::show(
    QWidget *over, VerifiedCertificateModel certificate, bool liveVerify)
{
    auto *dialog = new OfficialCertificateDialog(std::move(certificate), liveVerify, over ? over->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

// Any status other than "not_found" and "valid" gets the revoked banner, an empty or unknown one
// included, so a new status shows as revoked until it has a case here.
QString OfficialCertificateDialog::bannerKey(const QString &status)
{
    if (status == u"not_found")
        return QStringLiteral("certs_not_found_banner");
    if (isValid(status))
        return QStringLiteral("certs_verified_authentic");
    return QStringLiteral("certs_revoked_banner");
}

// Creates the widgets and connections once; translated texts and the status colours are left to
// `_applyState`. The scroll area has the only stretch in the column, so the banner and the buttons
// stay in place while the card scrolls.
void OfficialCertificateDialog::_build()
{
    column()->setContentsMargins(20, 18, 20, 18);
    column()->setSpacing(14);

    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    m_banner = new QFrame(panel());
    m_banner->setObjectName(QStringLiteral("certificate_live_status_banner"));
    auto *bannerRow = new QHBoxLayout(m_banner);
    bannerRow->setContentsMargins(14, 10, 14, 10);
    bannerRow->setSpacing(10);
    m_bannerIcon = new QLabel(m_banner);
    m_bannerIcon->setObjectName(QStringLiteral("certificate_live_status_icon"));
    m_bannerIcon->setFixedSize(20, 20);
    m_bannerIcon->setAlignment(Qt::AlignCenter);
    accessibility::hideFromScreenReaders(m_bannerIcon);
    m_bannerText = new TextLabel(m_banner);
    m_bannerText->setObjectName(QStringLiteral("certificate_live_status_text"));
    m_bannerText->setWordWrap(true);
    bannerRow->addWidget(m_bannerIcon, 0, Qt::AlignVCenter);
    bannerRow->addWidget(m_bannerText, 1);
    // While the live check runs, a ring turns in place of the icon (in the tone the banner opens with).
    m_bannerSpinner =
        new ProgressRing(18, isValid(m_state.verificationStatus) ? AppColors::success : AppColors::danger, m_banner);
    m_bannerSpinner->setObjectName(QStringLiteral("certificate_live_status_spinner"));
    m_bannerSpinner->hide();
    // Index 1 puts the ring between the icon and the text. `_applyState` shows either the ring or
    // the icon, so the text keeps its place beside them.
    bannerRow->insertWidget(1, m_bannerSpinner, 0, Qt::AlignVCenter);

    m_close = new QToolButton(panel());
    m_close->setObjectName(QStringLiteral("certificate_dialog_close_btn"));
    m_close->setIcon(MaterialIcons::icon(u"close", AppColors::textSecondary));
    m_close->setIconSize(QSize(22, 22));
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setAutoRaise(true);
    connect(m_close, &QToolButton::clicked, this, &OfficialCertificateDialog::reject);
    top->addWidget(m_banner, 1);
    top->addWidget(m_close, 0, Qt::AlignTop);
    column()->addLayout(top);

    m_scroll = new QScrollArea(panel());
    m_scroll->setObjectName(QStringLiteral("certificate_dialog_scroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The card follows the width of the viewport and, with no horizontal bar, has to wrap within
    // it; only its height can overflow.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    // Made without a parent because `setWidget` below hands it to the scroll area, which then owns
    // it. It wraps the whole card, also the part scrolled out of view, and is what the image
    // export receives.
    m_boundary = new QWidget;
    m_boundary->setObjectName(QStringLiteral("certificate_card_boundary"));
    auto *boundaryLayout = new QVBoxLayout(m_boundary);
    boundaryLayout->setContentsMargins(0, 0, 0, 0);
    m_card = new OfficialCertificateCard(m_state.displayCert, false, m_boundary);
    boundaryLayout->addWidget(m_card);
    m_scroll->setWidget(m_boundary);
    // Lets `eventFilter` see the layout requests that reach this widget when the card wants
    // another height.
    m_boundary->installEventFilter(this);
    column()->addWidget(m_scroll, 1);

    auto *actions = new QWidget(panel());
    auto *flow = new FlowLayout(actions, 10, 10);
    m_copyId = new QPushButton(actions);
    m_copyId->setObjectName(QStringLiteral("certificate_copy_id_btn"));
    m_copyId->setIcon(MaterialIcons::icon(u"content_copy", AppColors::highlight));
    m_copyLink = new QPushButton(actions);
    m_copyLink->setObjectName(QStringLiteral("certificate_copy_link_btn"));
    m_copyLink->setIcon(MaterialIcons::icon(u"link", AppColors::highlight));
    for (QPushButton *button : {m_copyId, m_copyLink}) {
        button->setAutoDefault(false);
        button->setCursor(Qt::PointingHandCursor);
        AppTheme::setVariant(button, QStringLiteral("outlined"));
    }
    m_save = new BusyButton(BusyButton::RingPlace::Icon, AppColors::white, actions);
    m_save->setObjectName(QStringLiteral("certificate_save_png_btn"));
    m_save->setAutoDefault(false);
    m_save->setCursor(Qt::PointingHandCursor);
    m_save->setIdleIcon(MaterialIcons::icon(u"download", AppColors::white));
    AppTheme::setVariant(m_save, QStringLiteral("primary"));
    flow->addWidget(m_copyId);
    flow->addWidget(m_copyLink);
    flow->addWidget(m_save);
    column()->addWidget(actions);

    connect(m_copyId, &QPushButton::clicked, this, &OfficialCertificateDialog::_copyId);
    // Reads `m_state` at the time of the click, so after a live check the link is that of the
    // certificate then on show.
    connect(m_copyLink, &QPushButton::clicked, this, [this] { copyVerifyLink(this, m_state.displayCert); });
    // A click during a running export is ignored, so two exports never overlap.
    connect(m_save, &QPushButton::clicked, this, [this] {
        if (!isExporting())
            _exportCertificatePng();
    });
    focusChain({m_close, m_copyId, m_copyLink, m_save});
}

// Brings the widgets in line with `m_state` and the current language. It runs after building, on a
// language change, and as the last callback of the live check and of the export, so it must stay
// cheap to repeat and must not start an action itself.
void OfficialCertificateDialog::_applyState()
{
    const AppLocalizations texts = AppLocalizations::current();
    const QString &status = m_state.verificationStatus;
    // There are two tones only: "not_found" shares the red of a revoked certificate and differs
    // from it in the text.
    const QColor tone = isValid(status) ? AppColors::success : AppColors::danger;
    const QString bannerText = texts.translate(bannerKey(status));

    setWindowTitle(texts.translate(u"certs_diploma_heading"));
    m_banner->setStyleSheet(QStringLiteral(
        "QFrame#certificate_live_status_banner { background: %1; border: 1px solid %2; border-radius: 10px; }")
                                .arg(AppColors::css(AppColors::withOpacity(tone, 0.12)),
                                    AppColors::css(AppColors::withOpacity(tone, 0.5))));
    m_bannerText->setText(bannerText);
    QFont font = AppTheme::current().bodyFont(13, 700);
    font.setLetterSpacing(QFont::AbsoluteSpacing, lang::isArabic() ? 0.0 : 1.0);
    m_bannerText->setFont(font);
    m_bannerText->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(tone)));
    m_banner->setAccessibleName(bannerText);
    m_bannerSpinner->setVisible(isVerifying());
    m_bannerIcon->setVisible(!isVerifying());
    // Drawn for the screen's pixel ratio, so the icon stays sharp on a scaled display.
    m_bannerIcon->setPixmap(MaterialIcons::pixmap(isValid(status) ? u"verified_user" : u"gpp_maybe", 20, tone,
        MaterialIcons::Style::Filled, m_bannerIcon->devicePixelRatioF()));
    // This method also runs for changes that leave the banner as it was, such as the end of an
    // export. Remembering the last text keeps a screen reader from hearing the same status again.
    if (bannerText != m_announced) {
        m_announced = bannerText;
        accessibility::announce(m_banner);
    }

    const QString closeText = texts.translate(u"close");
    m_close->setToolTip(closeText);
    m_close->setAccessibleName(closeText);

    // Setting a certificate refills the whole card, so an equal one is skipped. A language change
    // needs nothing here, as the card handles that event itself.
    if (m_card->certificate() != m_state.displayCert)
        m_card->setCertificate(m_state.displayCert);

    m_copyId->setText(buttonText(texts.translate(u"certs_copy_id")));
    m_copyLink->setText(buttonText(texts.translate(u"certs_copy_link")));
    m_save->setLabel(isExporting() ? QStringLiteral("...") : texts.translate(u"certs_save_png"));
    m_save->setBusy(isExporting());
}

// Looks the certificate up by its id. The first callback only updates `m_state`; redrawing is left
// to the second one.
void OfficialCertificateDialog::_runLiveVerification()
{
    // A client of the session, made for this one check; the callback keeps it until the end.
    auto api = std::make_shared<ApiService>();
    trackAction(
        this, m_state.verifying, api->verifyCertificateByCode(m_state.displayCert.certificateId()),
        [this, api](const Result<CertificateVerificationResult> &answer) {
            if (!answer.ok())
                return; // the operation never fails; nothing to show if it did
            const CertificateVerificationResult &result = answer.value();
            // An answer may come without a certificate, for instance when the id is not found. The
            // card then keeps showing the old one, and only the banner changes.
            if (result.certificate())
                m_state.displayCert = *result.certificate();
            // Unreachable server: the banner stays as the certificate says.
            if (result.status() != u"offline")
                m_state.verificationStatus = result.status();
        },
        [this] { _applyState(); });
}

// Saves the card as an image and reports the path or the error in a notice. The language is read
// once at the start, so the image and the message agree even if it is switched meanwhile.
void OfficialCertificateDialog::_exportCertificatePng()
{
    const bool ar = lang::isArabic();
    // The guarded pointer turns null when the dialog, and the card with it, is destroyed while the
    // export still holds it.
    auto saving = CertificateImageExport::save(QPointer<QWidget>(m_boundary), m_state.displayCert.certificateId(), ar);
    trackAction(
        this, m_state.exporting, std::move(saving),
        [this, ar](const Result<QString> &saved) {
            if (saved.ok()) {
                // In an Arabic sentence the path is isolated as left-to-right text, so that its
                // separators and parts keep their order.
                const QString path = ar ? lang::isolatedLtr(saved.value()) : saved.value();
                NoticeHost::show(this,
                    Notice(lang::pick(ar, QStringLiteral("Official certificate saved to: "),
                               QStringLiteral("تم حفظ الشهادة بنجاح في: ")) +
                            path,
                        AppColors::successDeep)
                        .withIcon(QStringLiteral("download_done")));
            } else {
                NoticeHost::show(this,
                    Notice(lang::pick(ar, QStringLiteral("Could not export certificate PNG: "),
                               QStringLiteral("تعذر حفظ صورة الشهادة: ")) +
                            saved.error(),
                        AppColors::primary)
                        .withIcon(QStringLiteral("error_outline")));
            }
        },
        [this] { _applyState(); });
}

void OfficialCertificateDialog::_copyId()
{
    const QString id = m_state.displayCert.certificateId();
    QGuiApplication::clipboard()->setText(id);
    NoticeHost::show(this,
        Notice(AppLocalizations::text(u"certs_credential_id") + QStringLiteral(": ") + id, AppColors::successDeep)
            .withIcon(QStringLiteral("content_copy")));
}

// Static, so it works without an open dialog. With a null `over` the link is still copied, but no
// notice appears.
void OfficialCertificateDialog::copyVerifyLink(QWidget *over, const VerifiedCertificateModel &certificate)
{
    const QString link = certificate.verifyUrl();
    QGuiApplication::clipboard()->setText(link);
    NoticeHost::show(over, Notice(link, AppColors::successDeep).withIcon(QStringLiteral("link")));
}

// Sizes the panel in three steps: the card's height at the panel's width, the height of everything
// else, then the smaller of the card's height and the room left.
void OfficialCertificateDialog::_fit()
{
    // Cleared first, so a request that comes after this point can schedule another fit.
    m_fitPending = false;
    // The panel's width is the frame's (at most 840, less in a narrow window); its height is the
    // card's at that width, as far as the window allows, and the card scrolls beyond it.
    const QWidget *host = parentWidget() ? parentWidget()->window() : nullptr;
    // The room is the parent window's height, else the usable height of the screen, else 800.
    const int available = host ? host->height() : (screen() ? screen()->availableGeometry().height() : 800);
    const int width = panel()->minimumWidth() > 0 ? panel()->minimumWidth() : maximumWidth;
    const QMargins margins = column()->contentsMargins();
    // A panel 840 wide with margins of 20 on each side leaves 800 for the card.
    const int viewportWidth = width - margins.left() - margins.right();
    const int content =
        m_boundary->hasHeightForWidth() ? m_boundary->heightForWidth(viewportWidth) : m_boundary->sizeHint().height();
    // Everything but the scrolling card, at this width.
    m_scroll->setFixedHeight(0);
    column()->invalidate();
    const int chrome =
        column()->hasHeightForWidth() ? column()->totalHeightForWidth(width) : column()->totalSizeHint().height();
    // With 900 available and 150 for the rest, the card may take 900 - 48 - 150 = 702: one of 600
    // fits without a scroll bar, one of 1000 scrolls. The floor of 160 keeps some of the card in
    // view in a very low window.
    const int most = std::max(160, available - 2 * windowMargin - chrome);
    const int scrollHeight = std::min(content, most);
    m_scroll->setVerticalScrollBarPolicy(content > most ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    m_scroll->setFixedHeight(scrollHeight);
    refit();
}

void OfficialCertificateDialog::showEvent(QShowEvent *event)
{
    // The base class must go first, since `_fit` reads the panel's width.
    DialogFrame::showEvent(event); // covers the window and sets the panel's width
    _fit();
}

bool OfficialCertificateDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The card asks for another height (another certificate, language, wrap) or the window was
    // resized: fit again, once.
    const bool relayout = (watched == m_boundary && event->type() == QEvent::LayoutRequest) ||
        (parentWidget() && watched == parentWidget()->window() && event->type() == QEvent::Resize);
    // One change can bring many layout requests, and `_fit` itself changes sizes. The flag lets a
    // single fit wait at a time, and the zero timer runs it once the current events are done.
    // While hidden nothing is scheduled, because `showEvent` fits anyway.
    if (relayout && !m_fitPending && isVisible()) {
        m_fitPending = true;
        QTimer::singleShot(0, this, &OfficialCertificateDialog::_fit);
    }
    return DialogFrame::eventFilter(watched, event);
}

void OfficialCertificateDialog::changeEvent(QEvent *event)
{
    // Renews the texts here; if these change the height, the resulting layout request leads to a
    // new fit.
    if (event->type() == QEvent::LanguageChange)
        _applyState();
    DialogFrame::changeEvent(event);
}
