/*
 * Lays out a label and a value side by side. The constructor fixes colours and alignment, while
 * setTexts supplies fonts and texts, so a row stays blank until its first call.
 */
#include "presentation/views/about/meta_row.h"

#include "core/constants/app_colors.h"
#include "core/theme/app_theme.h"
#include "presentation/widgets/text_label.h"

#include <QHBoxLayout>

MetaRow::MetaRow(ValueFace face, QWidget *parent) : QWidget(parent), m_face(face)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(12);
    m_label = new TextLabel(this);
    m_label->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::textMuted)));
    row->addWidget(m_label);
    m_value = new TextLabel(this);
    m_value->setWordWrap(true);
    m_value->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    m_value->setStyleSheet(
        QStringLiteral("color: %1;")
            .arg(AppColors::css(face == ValueFace::MonospaceGreen ? AppColors::success : AppColors::textPrimary)));
    // Stretch 1 gives the value the width the label leaves; its trailing alignment and word wrap
    // work within that.
    row->addWidget(m_value, 1);
}

void MetaRow::setTexts(const QString &label, const QString &value)
{
    // Looked up per call, so repeating setTexts also applies the theme's present fonts.
    const AppTheme &theme = AppTheme::current();
    m_label->setFont(theme.bodyFont(13));
    m_label->setText(label);
    m_value->setFont(m_face == ValueFace::MonospaceGreen ? theme.labelFont(12, 600) : theme.bodyFont(13, 600));
    m_value->setText(value);
}
