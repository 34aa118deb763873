/*
 * The constructor builds the widgets once, and later calls only change their texts, faces and
 * visibility. The stored error and the compact flag are the whole state: each setter records its
 * value first and then runs the private appliers, which read it back, so retranslate can redraw
 * everything without being given the data again. The one thing going out is refreshRequested,
 * forwarded from the button's click; the header starts no load itself.
 */
#include "presentation/views/superadmin/super_admin_header.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/decorations.h"
#include "presentation/widgets/text_label.h"

#include <QBoxLayout>
#include <QLabel>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

constexpr QColor headerRed = AppColors::argb(0xFFFF2A4B);
constexpr QColor headerRose = AppColors::argb(0xFFFF4D6D);

} // namespace

SuperAdminHeader::SuperAdminHeader(QWidget *parent) : QFrame(parent)
{
    setObjectName(u"sa_header"_s);
    setAttribute(Qt::WA_StyledBackground);
    // The selector carries the object name because a style sheet also reaches child widgets: a
    // QLabel is a QFrame too, so a plain QFrame rule would paint the gradient and the border on
    // the labels inside.
    setStyleSheet(u"QFrame#sa_header { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 %1, stop:1 %2);"
                  u" border: 1px solid %3; border-radius: 16px; }"_s.arg(
                      AppColors::css(AppColors::withOpacity(headerRed, 0.18)),
                      AppColors::css(AppColors::argb(0xFF090B10)),
                      AppColors::css(AppColors::withOpacity(headerRed, 0.45))));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(18, 16, 12, 16);
    column->setSpacing(12);

    auto *row = new QHBoxLayout;
    row->setSpacing(14);
    auto *shield = new QLabel(this);
    shield->setObjectName(u"sa_header_shield"_s);
    setIconTile(shield, u"shield", 24, 44, headerRose, AppColors::withOpacity(headerRed, 0.16), 12);
    accessibility::hideFromScreenReaders(shield);
    row->addWidget(shield, 0, Qt::AlignVCenter);

    m_title = new TextLabel(this);
    m_title->setObjectName(u"sa_header_title"_s);
    m_title->setWordWrap(true);
    accessibility::markAsHeading(m_title);
    row->addWidget(m_title, 1, Qt::AlignVCenter);

    m_refresh = new QToolButton(this);
    m_refresh->setObjectName(u"sa_refresh_btn"_s);
    m_refresh->setIcon(MaterialIcons::icon(u"refresh", AppColors::white));
    m_refresh->setIconSize(QSize(22, 22));
    m_refresh->setAutoRaise(true);
    m_refresh->setCursor(Qt::PointingHandCursor);
    m_refresh->setFocusPolicy(Qt::StrongFocus);
    connect(m_refresh, &QToolButton::clicked, this, &SuperAdminHeader::refreshRequested);
    row->addWidget(m_refresh, 0, Qt::AlignVCenter);
    column->addLayout(row);

    m_banner = new QFrame(this);
    m_banner->setObjectName(u"sa_overview_banner"_s);
    m_banner->setStyleSheet(u"QFrame#sa_overview_banner { background: %1; border: none; border-radius: 8px; }"_s.arg(
        AppColors::css(AppColors::withOpacity(headerRed, 0.12))));
    auto *bannerRow = new QHBoxLayout(m_banner);
    bannerRow->setContentsMargins(12, 8, 12, 8);
    m_bannerText = new TextLabel(m_banner);
    m_bannerText->setObjectName(u"sa_overview_banner_text"_s);
    m_bannerText->setWordWrap(true);
    m_bannerText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    bannerRow->addWidget(m_bannerText);
    m_banner->hide();
    column->addWidget(m_banner);

    _applyTitleFace();
    retranslate();
}

// Compares with the previous error before overwriting it, so only the step from no error to an
// error is announced. A second failure in a row, say "timeout" and then "offline", changes the
// text silently; a success in between makes the next failure speak again. The text is set and the
// banner shown before the announcement, which reads the label.
void SuperAdminHeader::setError(const std::optional<QString> &error)
{
    const bool appears = error && !m_error;
    m_error = error;
    _applyBannerText();
    m_banner->setVisible(error.has_value());
    if (appears)
        accessibility::announce(m_bannerText);
}

void SuperAdminHeader::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    _applyTitleFace();
}

// The owner has to call this after a language change, since the class does not watch for the event
// itself. The faces are set again along with the texts because the current theme supplies them.
void SuperAdminHeader::retranslate()
{
    _applyTitleFace();
    m_title->setText(lang::pick(u"SuperAdmin Security & Admins Console"_s, u"وحدة تحكم الأمان والمديرين — المدير العام"_s));
    const QString refresh = lang::pick(u"Refresh Security Telemetry"_s, u"تحديث بيانات الأمان"_s);
    m_refresh->setToolTip(refresh);
    m_refresh->setAccessibleName(refresh);
    m_bannerText->setStyleSheet(
        u"color: %1; %2"_s.arg(AppColors::css(headerRose), cssFont(AppTheme::current().bodyFont(12, 600))));
    _applyBannerText();
}

// An error that is present but empty still shows the banner, with the introductory words alone:
// setError decides by presence, not by length.
void SuperAdminHeader::_applyBannerText()
{
    m_bannerText->setText(m_error ? lang::pick(u"Live security overview unavailable: "_s,
                                        u"تعذر تحميل ملخص الأمان المباشر: "_s) + *m_error
                                  : QString());
}

void SuperAdminHeader::_applyTitleFace()
{
    m_title->setStyleSheet(u"color: %1; %2"_s.arg(AppColors::css(AppColors::white),
        cssFont(AppTheme::current().headingFont(m_compact ? 18 : 22, 800))));
}
