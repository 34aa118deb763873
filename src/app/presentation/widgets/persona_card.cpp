/*
 * Shows who the user is and in which mode, and offers chips to change the mode. Data comes in
 * through setPersona(), which compares it with the previous call and redoes only the styling or
 * the chips that it affects. A press goes out as switchRole() and changes nothing here: the
 * highlight moves when setPersona() is next called with another mode.
 */
#include "presentation/widgets/persona_card.h"

#include "core/localization/app_localizations.h"
#include "core/navigation/workspace_mode_rules.h"
#include "core/theme/app_theme.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/discard.h"
#include "presentation/widgets/eliding_label.h"
#include "presentation/widgets/flow_layout.h"
#include "presentation/widgets/tag_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

PersonaCard::PersonaCard(QWidget *parent) : QFrame(parent)
{
    setObjectName(u"sidebar_persona_card"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);

    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    m_name = new ElidingLabel(this);
    top->addWidget(m_name, 1);
    m_badge = new TagLabel(this);
    top->addWidget(m_badge);
    column->addLayout(top);

    m_switchText = new QLabel(this);
    m_switchText->setTextFormat(Qt::PlainText);
    m_switchText->setWordWrap(true);
    column->addWidget(m_switchText);

    m_chipBox = new QWidget(this);
    m_chipFlow = new FlowLayout(m_chipBox, 6, 6);
    column->addWidget(m_chipBox);
}

// The chips are held as QPointer, so one that has been destroyed reads as null and is left out;
// the result can be shorter than the list of modes.
QList<QPushButton *> PersonaCard::chips() const
{
    QList<QPushButton *> out;
    for (const auto &chip : m_chips) {
        if (chip)
            out << chip;
    }
    return out;
}

void PersonaCard::setPersona(
    const QString &name, const QString &mode, const QStringList &personaModes, const QString &languageCode)
{
    const AppTheme &theme = AppTheme::current();
    const AppLocalizations texts = AppLocalizations::current();
    m_name->setText(name);
    // These comparisons must run before the members are overwritten below. m_built forces the
    // first styling, because an empty mode and language would equal the initial members. The
    // language code is only compared: the texts and fonts come from the current AppLocalizations
    // and AppTheme, so those must be switched before this call.
    const bool restyle = !m_built || mode != m_mode || languageCode != m_languageCode;
    // Chips carry the mode's highlight and translated labels, so a restyle rebuilds them too; a
    // changed list of modes alone rebuilds the chips and leaves the rest.
    const bool rechip = restyle || personaModes != m_personaModes;
    m_built = true;
    m_mode = mode;
    m_personaModes = personaModes;
    m_languageCode = languageCode;
    if (restyle) {
        const QColor color = modeRules::modeColor(mode);
        // The selector names the card because QLabel is a QFrame too: a bare QFrame rule would
        // draw the border around the labels inside. The name must match the one set in the
        // constructor.
        setStyleSheet(
            u"QFrame#sidebar_persona_card { background: %1; border: 1px solid %2; border-radius: 12px; }"_s.arg(
                AppColors::css(AppColors::surface), AppColors::css(AppColors::withOpacity(color, 0.45))));
        m_name->setFont(theme.headingFont(14, 700));
        m_name->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(AppColors::textPrimary)));
        m_badge->setTag(modeRules::modeBadgeLabel(mode, texts), TagLabel::Look{color, 0.20, 0.0, 10, 700, true});
        m_switchText->setText(texts.translate(u"switch_persona_mode"));
        m_switchText->setFont(theme.bodyFont(11.5, 500));
        m_switchText->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(AppColors::textMuted)));
    }
    m_switchText->setVisible(!personaModes.isEmpty());
    m_chipBox->setVisible(!personaModes.isEmpty());
    if (rechip)
        _rebuildChips();
}

void PersonaCard::_rebuildChips()
{
    // takeAt() hands over the layout item but leaves its widget alive, so each is disposed of
    // separately. A receiver of switchRole() that calls setPersona() directly gets here while the
    // pressed chip is still emitting clicked(), so a plain delete of the widget would destroy the
    // sender in mid-signal.
    while (QLayoutItem *item = m_chipFlow->takeAt(0)) {
        discardWidget(item->widget());
        delete item;
    }
    m_chips.clear();
    const AppLocalizations texts = AppLocalizations::current();
    const QString face = cssFont(AppTheme::current().labelFont(10.5, 600));
    const QString boldFace = cssFont(AppTheme::current().labelFont(10.5, 800));
    for (const QString &mode : std::as_const(m_personaModes)) {
        auto *chip = new QPushButton(m_chipBox);
        chip->setObjectName(u"sidebar_persona_btn_"_s + mode);
        chip->setText(modeRules::modeBadgeLabel(mode, texts));
        chip->setAutoDefault(false);
        const QColor color = modeRules::modeColor(mode);
        if (mode == m_mode) {
            // The current persona: highlighted, not pressable.
            chip->setEnabled(false);
            chip->setStyleSheet(
                u"QPushButton, QPushButton:disabled { %1 color: %2; background: %3; border: 1.2px solid %2;"
                " border-radius: 8px; padding: 4px 10px; }"_s.arg(
                    boldFace, AppColors::css(color), AppColors::css(AppColors::withOpacity(color, 0.22))));
        } else {
            chip->setCursor(Qt::PointingHandCursor);
            // The focus border is 1px thicker and the padding 1px smaller, so a chip keeps its
            // size when focused: 1 + 4 = 2 + 3 vertically and 1 + 10 = 2 + 9 horizontally.
            chip->setStyleSheet(u"QPushButton { %1 color: %2; background: %3; border: 1px solid %4; border-radius: "
                                u"8px; padding: 4px 10px; }"
                                "QPushButton:hover { background: %5; }"
                                "QPushButton:focus { border: 2px solid %6; padding: 3px 9px; }"_s.arg(face,
                                    AppColors::css(AppColors::withOpacity(AppColors::white, 0.70)),
                                    AppColors::css(AppColors::sunkenSurface),
                                    AppColors::css(AppColors::withOpacity(AppColors::white, 0.12)),
                                    AppColors::css(AppColors::hoverSurface), AppColors::css(AppColors::highlight)));
            // The mode is captured by value, since the loop variable refers into m_personaModes,
            // which the next setPersona() replaces.
            connect(chip, &QPushButton::clicked, this, [this, mode] { emit switchRole(mode); });
        }
        m_chipFlow->addWidget(chip);
        m_chips << chip;
    }
}
