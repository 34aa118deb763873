/*
 * Builds the card's widgets once and fills in their words separately, so that a language change
 * needs no rebuilding. The constructor sets up layout, names and variants, then calls
 * applyTexts(), which the owner calls again when the language changes. A click on the button is
 * passed on as signIn(); the card itself does nothing more with it.
 */
#include "presentation/widgets/guest_card.h"

#include "core/localization/app_localizations.h"
#include "core/navigation/workspace_mode_rules.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/eliding_button.h"
#include "presentation/widgets/tag_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

GuestCard::GuestCard(QWidget *parent) : QFrame(parent)
{
    setObjectName(u"sidebar_guest_card"_s);
    AppTheme::setVariant(this, u"card"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 14);
    column->setSpacing(8);

    auto *top = new QHBoxLayout;
    m_title = new QLabel(this);
    // Plain text keeps a translation that contains markup characters from being rendered as rich
    // text.
    m_title->setTextFormat(Qt::PlainText);
    // The stretch gives the title the spare width, which pushes the tag to the end of the row.
    top->addWidget(m_title, 1);
    m_tag = new TagLabel(this);
    top->addWidget(m_tag);
    column->addLayout(top);

    m_description = new QLabel(this);
    m_description->setTextFormat(Qt::PlainText);
    m_description->setWordWrap(true);
    column->addWidget(m_description);

    m_signIn = new ElidingButton(this);
    m_signIn->setObjectName(u"sidebar_sign_in_btn"_s);
    // Otherwise Enter in a dialog could press this button.
    m_signIn->setAutoDefault(false);
    m_signIn->setIcon(MaterialIcons::icon(u"login", AppColors::white));
    m_signIn->setIconSize(QSize(18, 18));
    AppTheme::setVariant(m_signIn, u"primary"_s);
    // Narrower sides than a primary button's: the longer translation fits the sidebar's card whole.
    m_signIn->setStyleSheet(u"QPushButton { padding-left: 10px; padding-right: 10px; }"
                            "QPushButton:focus { padding-left: 8px; padding-right: 8px; }"_s);
    column->addWidget(m_signIn);
    connect(m_signIn, &QPushButton::clicked, this, &GuestCard::signIn);
    // Comes last because it writes to the title, tag, description and button without null checks.
    applyTexts();
}

QPushButton *GuestCard::signInButton() const
{
    // Defined here because the conversion to QPushButton needs the full ElidingButton type, which
    // the header only declares.
    return m_signIn;
}

// Fonts and the description's colour are set here too, so each call also picks up the current
// theme's fonts.
void GuestCard::applyTexts()
{
    const AppTheme &theme = AppTheme::current();
    const AppLocalizations texts = AppLocalizations::current();
    m_title->setText(texts.translate(u"guest_explorer"));
    m_title->setFont(theme.headingFont(14, 700));
    m_tag->setTag(texts.translate(u"role_guest"), TagLabel::Look{hexColor::hex10B981, 0.18, 0.0, 9.5, 700, true});
    m_description->setText(texts.translate(u"guest_explorer_desc"));
    m_description->setFont(theme.bodyFont(12));
    m_description->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(AppColors::textMuted)));
    m_signIn->setFullText(buttonText(texts.translate(u"sign_in_register")));
}
