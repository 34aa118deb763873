#include "presentation/widgets/dialog_frame.h"

#include "core/constants/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/text_label.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

DialogFrame::DialogFrame(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setModal(true);
    setAttribute(Qt::WA_TranslucentBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("dialogPanel"));
    m_panel->setStyleSheet(
        QStringLiteral("QFrame#dialogPanel { background: %1; border: 1px solid %2; border-radius: 16px; }")
            .arg(AppColors::css(AppColors::dialogSurface), AppColors::css(AppColors::hairline)));
    outer->addWidget(m_panel);
    m_column = new QVBoxLayout(m_panel);
    m_column->setContentsMargins(24, 22, 24, 18);
    m_column->setSpacing(14);
}

TextLabel *DialogFrame::addTitleRow(const QString &iconName)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    auto *icon = new QLabel(m_panel);
    MaterialIcons::setOn(icon, iconName, 24, AppColors::highlight);
    accessibility::hideFromScreenReaders(icon);
    auto *title = new TextLabel(TextRole::TitleLarge, m_panel);
    title->setWordWrap(true);
    accessibility::markAsHeading(title);
    row->addWidget(icon, 0, Qt::AlignVCenter);
    row->addWidget(title, 1);
    m_column->addLayout(row);
    return title;
}
