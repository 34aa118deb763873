/*
 * Shows or hides a tinted message depending on whether an optional string holds a value.
 * setMessage() compares the new state with the stored one, restyles through _applyTone() only when
 * the tone differs, and announces only what is new. The retry button is independent of this:
 * setRetry() alone decides whether it shows, and its callback stays in place when the message
 * changes or is cleared.
 */
#include "presentation/widgets/inline_banner.h"

#include "core/constants/app_colors.h"
#include "core/localization/app_localizations.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/text_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

InlineBanner::InlineBanner(QWidget *parent, qreal textSize) : QFrame(parent), m_textSize(textSize)
{
    setObjectName(QStringLiteral("inline_banner"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    m_icon = new QLabel(this);
    accessibility::hideFromScreenReaders(m_icon);
    m_text = new TextLabel(this); // outside text: plain text only
    m_text->setWordWrap(true);
    m_text->setRole(QStringLiteral("bodyMedium")); // the body line height; colour and size are the tone's
    m_retryButton = new QPushButton(this);
    m_retryButton->setObjectName(QStringLiteral("inline_banner_retry_btn"));
    m_retryButton->setAutoDefault(false);
    m_retryButton->setCursor(Qt::PointingHandCursor);
    m_retryButton->setIcon(MaterialIcons::icon(u"refresh", AppColors::highlight));
    m_retryButton->setIconSize(QSize(18, 18));
    AppTheme::setVariant(m_retryButton, QStringLiteral("text"));
    m_retryButton->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; }").arg(AppColors::css(AppColors::highlight)));
    m_retryButton->setText(buttonText(AppLocalizations::text(u"retry")));
    m_retryButton->hide();
    connect(m_retryButton, &QPushButton::clicked, this, [this] {
        // The callback is looked up at click time, so a later setRetry() takes effect without
        // reconnecting.
        if (m_retry)
            m_retry();
    });
    row->addWidget(m_icon, 0, Qt::AlignTop);
    row->addWidget(m_text, 1);
    row->addWidget(m_retryButton, 0, Qt::AlignVCenter);
    // setMessage() styles only on a change of tone, so the initial tone has to be applied here.
    _applyTone();
    hide();
}

void InlineBanner::setMessage(const std::optional<QString> &message, Tone tone)
{
    // Worked out before the members are overwritten. The last condition makes an unchanged message
    // count as new when the banner had been hidden in the meantime, so it is announced again;
    // repeating it while shown is silent.
    const bool changed = message != m_message || tone != m_tone || (message && isHidden());
    m_message = message;
    if (tone != m_tone) {
        m_tone = tone;
        _applyTone();
    }
    // Only a missing value hides the banner; an empty string still shows it. The tone has been
    // stored by now, so clearing a Success banner with the default argument returns it to Error.
    if (!message) {
        m_text->clear();
        hide();
        return;
    }
    m_text->setText(*message);
    show();
    if (changed)
        accessibility::announce(this); // a live region for screen readers
}

void InlineBanner::setRetry(std::function<void()> retry)
{
    m_retry = std::move(retry);
    m_retryButton->setVisible(bool(m_retry));
}

void InlineBanner::_applyTone()
{
    // One colour serves both tints: 10% opacity for the background, 45% for the border, and full
    // strength for icon and text.
    const QColor tone = m_tone == Tone::Error ? AppColors::danger : AppColors::success;
    setProperty("isError", m_tone == Tone::Error);
    setStyleSheet(QStringLiteral("InlineBanner { background: %1; border: 1px solid %2; border-radius: 10px; }")
                      .arg(AppColors::css(AppColors::withOpacity(tone, 0.10)),
                          AppColors::css(AppColors::withOpacity(tone, 0.45))));
    MaterialIcons::setOn(m_icon, m_tone == Tone::Error ? u"error_outline" : u"check_circle", 18, tone);
    m_text->setStyleSheet(QStringLiteral("color: %1; font-size: %2pt;")
                              .arg(AppColors::css(tone))
                              .arg(AppTheme::pointsForPixels(m_textSize)));
}

void InlineBanner::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    // Only the button's label is looked up here; the message came from the caller, who has to set
    // it again in the new language.
    if (event->type() == QEvent::LanguageChange)
        m_retryButton->setText(buttonText(AppLocalizations::text(u"retry")));
}
