/*
 * Stacks a heading, a loading skeleton and a list of text lines in one column. The constructor
 * builds all three as children of the section, and the owner then feeds them through setHeading
 * and setLines. The last lines are kept in m_lines, so an unchanged listing leaves the list as it
 * is.
 */
#include "presentation/views/admin/admin_stand_in_section.h"

#include "core/constants/app_colors.h"
#include "core/theme/app_theme.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/ledger_skeleton_list.h"
#include "presentation/widgets/text_label.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

AdminStandInSection::AdminStandInSection(const QString &key, QWidget *parent) : QWidget(parent)
{
    setObjectName(key);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_heading = new TextLabel(TextRole::TitleLarge, this);
    m_heading->setObjectName(key + QStringLiteral("_heading"));
    m_heading->setWordWrap(true);
    accessibility::markAsHeading(m_heading);
    column->addWidget(m_heading);
    m_skeleton = new LedgerSkeletonList(3, this);
    m_skeleton->hide();
    column->addWidget(m_skeleton);
    m_list = new QListWidget(this);
    m_list->setObjectName(key + QStringLiteral("_rows"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setWordWrap(true);
    m_list->setUniformItemSizes(false);
    m_list->setMinimumHeight(260);
    m_list->setStyleSheet(QStringLiteral("QListWidget { background: transparent; color: %1; }")
                              .arg(AppColors::css(AppColors::textSecondary)));
    column->addWidget(m_list, 1);
}

void AdminStandInSection::setHeading(const QString &heading)
{
    m_heading->setText(heading);
}

void AdminStandInSection::setLines(const QStringList &lines, bool loading)
{
    // Set before the comparison below, because loading can end with the lines still empty;
    // returning first would leave the skeleton showing.
    m_skeleton->setVisible(loading && lines.isEmpty());
    if (lines == m_lines)
        return;
    m_lines = lines;
    m_list->clear();
    m_list->addItems(lines);
}

QPushButton *AdminStandInSection::addAction(const QString &key, std::function<void()> action)
{
    auto *button = new QPushButton(this);
    button->setObjectName(key);
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    AppTheme::setVariant(button, QStringLiteral("outlined"));
    connect(button, &QPushButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
    // Index 1 is the place right below the heading, so a button added later lands above an earlier
    // one. The cast holds because the constructor installs a QVBoxLayout; replacing that layout
    // type means changing this line too.
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, button, 0, Qt::AlignLeading);
    return button;
}
