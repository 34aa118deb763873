/*
 * Builds the icon, title and text once; setLook then colours them and setTexts fills them, in
 * either order and as often as needed.
 */
#include "presentation/views/studio/studio_notice_box.h"

#include "core/constants/app_colors.h"
#include "core/theme/material_icons.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/text_label.h"

#include <QBoxLayout>
#include <QLabel>

StudioNoticeBox::StudioNoticeBox(QWidget *parent) : QFrame(parent)
{
    setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    m_icon = new QLabel(this);
    accessibility::hideFromScreenReaders(m_icon);
    row->addWidget(m_icon, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_title = new TextLabel(TextRole::BodyLarge, this);
    m_title->setWordWrap(true);
    m_text = new TextLabel(TextRole::BodyMedium, this);
    m_text->setWordWrap(true);
    texts->addWidget(m_title);
    texts->addWidget(m_text);
    row->addLayout(texts, 1);
    setLook({AppColors::highlight, QString(), 0.10, 0.45, QColor()});
}

void StudioNoticeBox::setLook(const Look &look)
{
    // An unchanged look costs no restyling. The style sheet test is for the first call, from the
    // constructor: nothing is styled yet, so it must go through even if its look equalled the
    // initial m_look.
    if (look == m_look && !styleSheet().isEmpty())
        return;
    m_look = look;
    // The selector names the class because QLabel is itself a QFrame: a rule for QFrame would draw
    // the border round the icon too.
    setStyleSheet(QStringLiteral("StudioNoticeBox { background: %1; border: 1px solid %2; border-radius: 10px; }")
                      .arg(AppColors::css(AppColors::withOpacity(look.color, look.fillOpacity)),
                          AppColors::css(AppColors::withOpacity(look.color, look.borderOpacity))));
    m_icon->setVisible(!look.icon.isEmpty());
    if (!look.icon.isEmpty())
        MaterialIcons::setOn(m_icon, look.icon, 20, look.iconColor.isValid() ? look.iconColor : look.color);
    m_title->setStyleSheet(
        QStringLiteral("color: %1; font-weight: 700;").arg(AppColors::css(AppColors::textPrimary)));
    m_text->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::textSecondary)));
}

void StudioNoticeBox::setTexts(const QString &title, const QString &text)
{
    // A hidden title leaves the layout, so the text moves up beside the icon instead of sitting
    // below an empty line.
    m_title->setVisible(!title.isEmpty());
    m_title->setText(title);
    m_text->setText(text);
}
