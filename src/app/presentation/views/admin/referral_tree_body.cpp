/*
 * Shows the referral tree as a flat list of rows, with summary tags and a search row above it.
 * setView compares the incoming view with the stored one, rebuilds the tags and the rows only
 * where they differ, and then picks the placeholder, the list or the empty text. Clicks on a row's
 * toggle and the arrow keys both end in toggleRequested; the set of folded ids is not changed
 * here, so a row folds only once the owner passes a new set to setView. m_applied set to false
 * forces a full rebuild.
 */
#include "presentation/views/admin/referral_tree_body.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/views/admin/referral_tree_row.h"
#include "presentation/widgets/admin_field_row.h"
#include "presentation/widgets/admin_tag.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/discard.h"
#include "presentation/widgets/flow_layout.h"
#include "presentation/widgets/ledger_skeleton_list.h"
#include "presentation/widgets/long_list_view.h"
#include "presentation/widgets/tag_label.h"
#include "presentation/widgets/text_field.h"
#include "presentation/widgets/text_label.h"
#include "presentation/widgets/window_width_watch.h"

#include <QAction>
#include <QBoxLayout>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

constexpr QColor treeCyan = AppColors::argb(0xFF00D2FF);

} // namespace

ReferralTreeBody::ReferralTreeBody(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"admin_referral_tree_section"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    m_summary = new QWidget(this);
    m_summary->setObjectName(u"admin_referral_tree_summary"_s);
    m_summaryFlow = new FlowLayout(m_summary, 8, 8);
    m_summaryFlow->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_summary);

    auto *searchRow = new QHBoxLayout;
    searchRow->setSpacing(10);
    m_search = new TextField(this);
    m_search->setObjectName(u"admin_referral_tree_search"_s);
    m_search->addAction(MaterialIcons::icon(u"search", AppColors::textMuted), QLineEdit::LeadingPosition);
    // Edits by the user are reported, while the setText in setView does not fire textEdited, so
    // the two cannot feed each other.
    connect(m_search, &QLineEdit::textEdited, this, &ReferralTreeBody::searchEdited);
    connect(m_search, &QLineEdit::returnPressed, this, &ReferralTreeBody::reloadRequested);
    m_refresh = new QPushButton(this);
    m_refresh->setObjectName(u"admin_referral_tree_refresh_btn"_s);
    // In a QDialog an auto-default button can be pressed by Enter from another field, which could
    // add a second reload to the one the search field already asks for.
    m_refresh->setAutoDefault(false);
    m_refresh->setCursor(Qt::PointingHandCursor);
    m_refresh->setIcon(MaterialIcons::icon(u"refresh", treeCyan));
    connect(m_refresh, &QPushButton::clicked, this, &ReferralTreeBody::reloadRequested);
    searchRow->addWidget(m_search);
    searchRow->addWidget(m_refresh);
    searchRow->addStretch(1);
    column->addLayout(searchRow);

    m_skeleton = new LedgerSkeletonList(3, this);
    m_skeleton->hide();
    column->addWidget(m_skeleton);
    m_empty = new TextLabel(this);
    m_empty->setObjectName(u"admin_referral_tree_empty"_s);
    m_empty->setWordWrap(true);
    column->addWidget(m_empty);

    m_list = new LongListView(this);
    m_list->setObjectName(u"admin_referral_tree_list"_s);
    // Each row gets a callback that turns its click into this widget's signal, so a row needs to
    // know nothing of the body.
    m_list->setRowFactory([this](QWidget *parent) {
        return new ReferralTreeRow([this](qint64 id) { emit toggleRequested(id); }, parent);
    });
    m_list->setSpacing(8);
    m_list->setUniformRowHeights(true);
    m_list->setModel(&m_rows);
    m_list->installEventFilter(this);
    column->addWidget(m_list);

    _applyTexts();
    // The watch reports later width changes; the direct call after it sets the width for the
    // start, once m_watch has been assigned.
    m_watch = new WindowWidthWatch(this, [this] { _applyWidth(); });
    _applyWidth();
    setView(m_view);
}

// Members inside folded branches are not counted, because the model holds only what visibleRows
// returned.
int ReferralTreeBody::visibleRowCount() const
{
    return m_rows.rowCount();
}

void ReferralTreeBody::setView(const ReferralTreeView &view)
{
    // Both comparisons must come before m_view is overwritten. When the caller passes m_view
    // itself they find no difference, so only m_applied being false makes such a call rebuild
    // anything.
    const bool rowsChanged = !m_applied || view.nodes != m_view.nodes || view.collapsed != m_view.collapsed;
    const bool summaryChanged = !m_applied || !(view.summary == m_view.summary);
    m_view = view;
    m_applied = true;
    if (m_search->text() != view.search)
        m_search->setText(view.search);
    m_refresh->setEnabled(!view.loading);
    if (summaryChanged) {
        discardLayoutItems(m_summaryFlow);
        const QStringList tags = referraltree::summaryTags(view.summary);
        // The colours go by position, so summaryTags may return at most four texts; a fifth needs
        // a colour added here.
        const QColor colors[4] = {treeCyan, AppColors::argb(0xFF10B981), AppColors::argb(0xFFFFB703),
            AppColors::argb(0xFFFF4D6D)};
        for (int i = 0; i < int(tags.size()); ++i) {
            TagLabel *tag = adminTag(tags[i], colors[i], m_summary);
            tag->setObjectName(u"admin_referral_tree_summary_%1"_s.arg(i));
            m_summaryFlow->addWidget(tag);
        }
    }
    if (rowsChanged) {
        // The current row is read before the records are replaced and put back by index, not by
        // member: row 4 is selected again if 6 rows remain, but not if only 3 do.
        const int current = m_list->currentRow();
        static const std::vector<ReferralNode> none;
        // A null node list is read as an empty one, so visibleRows gets a vector either way.
        m_rows.setRecords(shareList(referraltree::visibleRows(view.nodes ? *view.nodes : none, view.collapsed)));
        if (current >= 0 && current < m_rows.rowCount())
            m_list->setCurrentRow(current);
    }
    // Exactly one of the three widgets is visible. Loading wins even when older nodes are still
    // present, and null nodes count the same as an empty list.
    const bool hasRows = view.nodes && !view.nodes->empty();
    m_skeleton->setVisible(view.loading);
    m_list->setVisible(!view.loading && hasRows);
    m_empty->setVisible(!view.loading && !hasRows);
}

void ReferralTreeBody::_applyTexts()
{
    const AppTheme &theme = AppTheme::current();
    m_search->setPlaceholderText(
        lang::pick(u"Find user or referral code in tree..."_s, u"ابحث عن مستخدم أو رمز إحالة في الشجرة..."_s));
    m_search->setAccessibleName(m_search->placeholderText());
    m_refresh->setText(lang::pick(u"Refresh Tree"_s, u"تحديث الشجرة"_s));
    m_refresh->setStyleSheet(u"QPushButton { color: %1; background: transparent; border: 1px solid %2; border-radius: 8px;"
                             u" padding: 7px 14px; %3 } QPushButton:focus { border: 2px solid %1; }"
                             u" QPushButton:disabled { color: %4; border-color: %4; }"_s.arg(AppColors::css(treeCyan),
                                 AppColors::css(AppColors::withOpacity(treeCyan, 0.5)), cssFont(theme.bodyFont(12.5, 600)),
                                 AppColors::css(AppColors::withOpacity(treeCyan, 0.35))));
    m_empty->setStyleSheet(u"color: %1; %2"_s.arg(AppColors::css(AppColors::argb(0xFF94A3B8)), cssFont(theme.bodyFont(12.5))));
    m_empty->setText(lang::pick(u"No referral tree branches found yet. When users sign up with a referral code, the "
                                u"live multi-level tree will appear here."_s,
        u"لا توجد فروع في شجرة الإحالة بعد. عند تسجيل المستخدمين باستخدام رمز إحالة، ستظهر الشجرة المباشرة متعددة "
        u"المستويات هنا."_s));
}

// Until m_watch is set, or while it has no window, the wide layout applies. setFixedWidth pins
// both the minimum and the maximum to 300, so the narrow branch has to release both before the
// field can stretch.
void ReferralTreeBody::_applyWidth()
{
    QWidget *window = m_watch ? m_watch->window() : nullptr;
    const bool narrow = window && AdminFieldRow::isNarrowWidth(window->width());
    if (narrow) {
        m_search->setMinimumWidth(0);
        m_search->setMaximumWidth(QWIDGETSIZE_MAX);
        m_search->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        m_search->setFixedWidth(300);
    }
}

// Sees the list's key presses before the list does. Left and Right on a valid current row are
// consumed even when nothing folds, such as on a member without children, so the list does not act
// on them as well.
bool ReferralTreeBody::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const int row = m_list->currentRow();
        if ((key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) && row >= 0 && row < m_rows.rowCount()) {
            const referraltree::TreeRow &shown = m_rows.record(row);
            // Left to right, Right gives true; right to left, Right gives false and Left gives
            // true. A folded row therefore reacts only to the key that unfolds, and an open one
            // only to the key that folds.
            const bool towardEnd = (key->key() == Qt::Key_Right) != (layoutDirection() == Qt::RightToLeft);
            // Toward the reading end unfolds, toward its start folds.
            if (shown.node->hasChildren() && shown.collapsed == towardEnd)
                emit toggleRequested(shown.node->id());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ReferralTreeBody::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        _applyTexts();
        // The summary tags and rows carry translated texts too, but the view itself has not
        // changed; clearing the flag makes setView build them again.
        m_applied = false;
        setView(m_view);
    }
}
