/*
 * Builds a framed card: a header with an icon tile beside a title and subtitle, and below it one
 * body widget that can be exchanged. The constructor leaves the texts empty and the body out;
 * setTexts() and setBody() fill them in, in either order, since the header is already in the
 * column.
 */
#include "presentation/widgets/admin_panel_card.h"

#include "core/constants/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/decorations.h"
#include "presentation/widgets/text_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

void styleCardTexts(TextLabel *title, TextLabel *subtitle)
{
    const AppTheme &theme = AppTheme::current();
    title->setStyleSheet(
        QStringLiteral("color: %1; %2").arg(AppColors::css(AppColors::white), cssFont(theme.headingFont(15.5, 700))));
    subtitle->setStyleSheet(
        QStringLiteral("color: %1; %2").arg(AppColors::css(AppColors::textSecondary), cssFont(theme.bodyFont(12))));
}

} // namespace

AdminPanelCard::AdminPanelCard(const QString &key, const QColor &accent, const QString &icon, QWidget *parent)
    : QFrame(parent), m_accent(accent)
{
    setObjectName(key);
    // Maximum keeps the card from growing taller than its content when the page has height to
    // spare.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // The selector names this card by its key because QLabel is a QFrame too: a plain QFrame rule
    // would draw the border and fill around the labels inside as well.
    setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 14px; }")
                      .arg(key, AppColors::css(AppColors::sunkenSurface),
                          AppColors::css(AppColors::withOpacity(AppColors::white, 0.10))));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(18, 18, 18, 18);
    m_column->setSpacing(16);

    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    auto *badge = new QLabel(this);
    setIconTile(badge, icon, 18, 36, accent, AppColors::withOpacity(accent, 0.14), 9);
    accessibility::hideFromScreenReaders(badge);
    // Aligned to the top, the tile stays level with the title when the texts wrap over several
    // lines.
    header->addWidget(badge, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(3);
    m_title = new TextLabel(this);
    m_title->setObjectName(key + QStringLiteral("_title"));
    m_title->setWordWrap(true);
    accessibility::markAsHeading(m_title);
    m_subtitle = new TextLabel(this);
    m_subtitle->setObjectName(key + QStringLiteral("_subtitle"));
    m_subtitle->setWordWrap(true);
    styleCardTexts(m_title, m_subtitle);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    header->addLayout(texts, 1);
    m_column->addLayout(header);
}

// Call it again after a language change, with the new texts: this also renews the fonts, which are
// otherwise set only in the constructor.
void AdminPanelCard::setTexts(const QString &title, const QString &subtitle)
{
    styleCardTexts(m_title, m_subtitle); // the faces follow the language's theme
    m_title->setText(title);
    m_subtitle->setText(subtitle);
}

// The card owns its body: a new one deletes the old, so pointers to the old body must not be used
// afterwards. Null leaves the card with its header alone.
void AdminPanelCard::setBody(QWidget *body)
{
    // Without this return, passing the current body again would delete it and then add the deleted
    // widget.
    if (m_body == body)
        return;
    delete m_body;
    m_body = body;
    if (body) {
        body->setParent(this);
        m_column->addWidget(body);
        // Changing a widget's parent hides it, so it has to be shown again.
        body->show();
    }
}
