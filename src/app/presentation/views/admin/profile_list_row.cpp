/*
 * Draws one list entry from a Look value. bind asks the describe function for the Look of a model
 * index and hands it to show, which can also be called directly when there is no model. Since the
 * same widget may be filled again with another entry, show decides the visibility of each optional
 * part on every call, so nothing of the former entry remains on screen.
 */
#include "presentation/views/admin/profile_list_row.h"

#include "core/constants/app_colors.h"
#include "core/theme/app_theme.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/tag_label.h"
#include "presentation/widgets/text_label.h"

#include <QBoxLayout>
#include <QProgressBar>

using namespace Qt::StringLiterals;

ProfileListRow::ProfileListRow(Describe describe, QWidget *parent)
    : LongListRow(parent), m_describe(std::move(describe))
{
    setObjectName(u"profile_list_row"_s);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"QFrame#profile_list_row { background: %1; border: 1px solid %2; border-radius: 10px; }"_s.arg(
        AppColors::css(AppColors::argb(0xFF090B10)), AppColors::css(AppColors::withOpacity(AppColors::white, 0.08))));
    auto *row = m_row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(12);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_title = new TextLabel(this);
    m_title->setWordWrap(true);
    m_title->setStyleSheet(u"color: white; %1"_s.arg(cssFont(AppTheme::current().bodyFont(13, 700))));
    m_subtitle = new TextLabel(this);
    m_subtitle->setWordWrap(true);
    m_subtitle->setStyleSheet(
        u"color: %1; %2"_s.arg(AppColors::css(AppColors::textSecondary), cssFont(AppTheme::current().bodyFont(11.5))));
    m_progress = new QProgressBar(this);
    m_progress->setTextVisible(false);
    // QProgressBar counts in whole numbers, so the fraction is shown in thousandths: 0.25 becomes
    // 250.
    m_progress->setRange(0, 1000);
    m_progress->setFixedHeight(4);
    m_progress->setStyleSheet(u"QProgressBar { background: %1; border: none; border-radius: 2px; }"
                              u"QProgressBar::chunk { background: %2; border-radius: 2px; }"_s.arg(
                                  AppColors::css(AppColors::withOpacity(AppColors::white, 0.10)),
                                  AppColors::css(AppColors::argb(0xFF00D2FF))));
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    texts->addWidget(m_progress);
    row->addLayout(texts, 1);
    m_amount = new TextLabel(this);
    row->addWidget(m_amount, 0, Qt::AlignVCenter);
    m_pill = new TagLabel(this);
    row->addWidget(m_pill, 0, Qt::AlignVCenter);
}

// Without a describe function the row falls back to a default Look, a blank title with the
// optional parts hidden, instead of calling an empty std::function, which would throw.
void ProfileListRow::bind(const QModelIndex &index)
{
    const Look look = m_describe ? m_describe(index) : Look{};
    if (!look.key.isEmpty())
        setKey(this, look.key);
    show(look);
}

// This overload hides QWidget::show() for calls through this class, so use setVisible(true) to
// make the row itself appear. It fills the row and leaves the row's own visibility alone.
void ProfileListRow::show(const Look &look)
{
    m_title->setText(look.title);
    m_subtitle->setText(look.subtitle);
    m_subtitle->setVisible(!look.subtitle.isEmpty());
    m_progress->setVisible(look.progress >= 0);
    // The product is cut, not rounded: 0.4567 gives 456. Progress must not exceed 1, because
    // QProgressBar ignores a value beyond its range and would keep the previous one.
    if (look.progress >= 0)
        m_progress->setValue(int(look.progress * 1000));
    m_amount->setVisible(!look.amount.isEmpty());
    if (!look.amount.isEmpty()) {
        // Setting a style sheet is costly compared with setting a text, so it is done only when
        // the colour differs from the one last applied. The remembered colour starts out invalid,
        // so the first valid colour is applied.
        if (m_shownAmountColor != look.amountColor) {
            m_shownAmountColor = look.amountColor;
            m_amount->setStyleSheet(u"color: %1; %2"_s.arg(
                AppColors::css(look.amountColor), cssFont(AppTheme::current().labelFont(12.5, 700))));
        }
        m_amount->setText(look.amount);
    }
    // Moves the pill only when its side changes. Once it is taken out, the layout holds the texts
    // at 0 and the amount at 1, so inserting at 1 puts the pill before the amount and at 2 after
    // it. removeWidget does not delete the pill or change its parent.
    if (m_pillFirst != look.pillFirst) {
        m_pillFirst = look.pillFirst;
        m_row->removeWidget(m_pill);
        m_row->insertWidget(m_pillFirst ? 1 : 2, m_pill, 0, Qt::AlignVCenter);
    }
    m_pill->setVisible(!look.pill.isEmpty());
    if (!look.pill.isEmpty())
        applyPill(m_pill, look.pill, look.pillColor);
}

// Static, so a pill outside this row can get the same look. It sets text and look together and
// leaves visibility to the caller.
void ProfileListRow::applyPill(TagLabel *pill, const QString &word, const QColor &color)
{
    pill->setTag(word.toUpper(), TagLabel::Look{color, 0.15, 0.40, 10, 700, true, 10, 8, 3});
}
