/*
 * Draws one member of the referral tree as an indented card with a guide line beside it. The
 * constructor builds the widgets once, and bind fills them again for whatever record the row is
 * given, so each value that depends on the member must be set there in both its cases. Icons and
 * styles are costly to set, so the last ones applied are remembered and compared first. bind also
 * stores the id for the toggle callback and the depth for paintEvent, which share the indentation
 * constants with it.
 */
#include "presentation/views/admin/referral_tree_row.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/views/admin/referral_tree_rules.h"
#include "presentation/widgets/admin_tag.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/flow_layout.h"
#include "presentation/widgets/record_list_model.h"
#include "presentation/widgets/tag_label.h"
#include "presentation/widgets/text_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int treeStep = 18;  // indentation before the guide line
constexpr int treeInner = 12; // and after it

// Starts from the tag's present look and changes only the colour, so the rest of the style it was
// created with survives each bind.
void setTreeTag(TagLabel *tag, const QString &text, const QColor &color)
{
    TagLabel::Look look = tag->look();
    look.color = color;
    tag->setTag(text, look);
}

} // namespace

ReferralTreeRow::ReferralTreeRow(std::function<void(qint64)> toggle, QWidget *parent)
    : LongListRow(parent), m_toggle(std::move(toggle))
{
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_card = new QWidget(this);
    m_card->setObjectName(u"referral_tree_card"_s);
    m_card->setAttribute(Qt::WA_StyledBackground);
    outer->addWidget(m_card);
    auto *column = new QVBoxLayout(m_card);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(8);

    auto *first = new QHBoxLayout;
    first->setSpacing(8);
    m_toggleButton = new QToolButton(m_card);
    m_toggleButton->setAutoRaise(true);
    m_toggleButton->setCursor(Qt::PointingHandCursor);
    m_toggleButton->setIconSize(QSize(18, 18));
    // m_id is read at the moment of the click, so a row that has been bound to another member
    // reports the new one. An empty callback is skipped.
    connect(m_toggleButton, &QToolButton::clicked, this, [this] {
        if (m_toggle)
            m_toggle(m_id);
    });
    m_leaf = new QLabel(m_card);
    m_leaf->setFixedSize(26, 26);
    m_leaf->setAlignment(Qt::AlignCenter);
    m_depthTag = adminTag({}, referraltree::depthColor(0), m_card);
    m_name = new TextLabel(m_card);
    m_email = new TextLabel(m_card);
    m_role = adminTag({}, AppColors::textSecondary, m_card);
    first->addWidget(m_toggleButton, 0, Qt::AlignVCenter);
    first->addWidget(m_leaf, 0, Qt::AlignVCenter);
    first->addWidget(m_depthTag, 0, Qt::AlignVCenter);
    first->addWidget(m_name, 0, Qt::AlignVCenter);
    // The email takes the spare width, which pushes the role tag to the far end of the line.
    first->addWidget(m_email, 1, Qt::AlignVCenter);
    first->addWidget(m_role, 0, Qt::AlignVCenter);
    column->addLayout(first);

    // Needs m_name and m_email, so it has to come after both are created.
    _applyFaces();

    m_tags = new QWidget(m_card);
    m_tagFlow = new FlowLayout(m_tags, 6, 6);
    m_tagFlow->setContentsMargins(0, 0, 0, 0);
    // Five tags are made once and kept; bind finds them by position and casts them to TagLabel, so
    // nothing else may be added to this flow.
    for (int i = 0; i < 5; ++i)
        m_tagFlow->addWidget(adminTag({}, AppColors::textSecondary, m_tags));
    column->addWidget(m_tags);
}

void ReferralTreeRow::bind(const QModelIndex &index)
{
    const referraltree::TreeRow &row = recordAt<referraltree::TreeRow>(index);
    const ReferralNode &node = *row.node;
    m_id = node.id();
    m_depth = node.depth();
    const QColor color = referraltree::depthColor(node.depth());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    setKey(this, u"admin_tree_row_%1"_s.arg(index.row()));

    // One indentation level is 18 + 12 = 30 wide, so two levels shift the card by 60, from the
    // right edge instead of the left when the layout is mirrored.
    const int indent = referraltree::indentLevels(node.depth()) * (treeStep + treeInner);
    const QMargins margins(rtl ? 0 : indent, 0, rtl ? indent : 0, 0);
    if (layout()->contentsMargins() != margins)
        layout()->setContentsMargins(margins);
    // A root card gets a border in its depth colour, deeper ones a faint white. The finished
    // string is compared, so the style sheet is parsed again only when a row moves between those
    // cases.
    const QString style = u"QWidget#referral_tree_card { background: %1; border: 1px solid %2; border-radius: 10px; }"_s.arg(
        AppColors::css(AppColors::argb(0xFF090B10)),
        AppColors::css(node.depth() == 0 ? AppColors::withOpacity(color, 0.5) : AppColors::withOpacity(AppColors::white, 0.12)));
    if (style != m_cardStyle) {
        m_cardStyle = style;
        m_card->setStyleSheet(style);
    }

    // The toggle and the leaf icon share one place in the line, and exactly one of them is shown.
    m_toggleButton->setVisible(node.hasChildren());
    m_leaf->setVisible(!node.hasChildren());
    if (node.hasChildren()) {
        setKey(m_toggleButton, u"admin_tree_toggle_%1"_s.arg(node.id()));
        const QString glyph = !row.collapsed ? u"expand_more"_s : (rtl ? u"chevron_left"_s : u"chevron_right"_s);
        // Icons and styles are set only when they change: rows bind again as the list scrolls.
        if (glyph != m_shownGlyph || color != m_shownColor) {
            m_shownGlyph = glyph;
            m_toggleButton->setIcon(MaterialIcons::icon(glyph, color));
        }
        m_toggleButton->setAccessibleName(row.collapsed ? lang::pick(u"Expand"_s, u"توسيع"_s)
                                                        : lang::pick(u"Collapse"_s, u"طي"_s));
        // m_shownColor is updated only here, after the icon test above has read it. Updating it
        // earlier would leave an unchanged glyph in the previous member's colour.
        if (color != m_shownColor) {
            m_shownColor = color;
            m_toggleButton->setStyleSheet(u"QToolButton { border-radius: 6px; background: %1; padding: 2px; }"_s.arg(
                AppColors::css(AppColors::withOpacity(color, 0.12))));
        }
    } else if (m_leafRtl != int(rtl)) {
        // Once set, the leaf icon depends only on the direction, so it is renewed when that flips
        // or when changeEvent has put -1 here, which equals neither 0 nor 1.
        m_leafRtl = int(rtl);
        MaterialIcons::setOn(m_leaf, rtl ? u"subdirectory_arrow_left"_s : u"subdirectory_arrow_right"_s, 14,
            AppColors::argb(0xFF94A3B8));
    }
    setTreeTag(m_depthTag, referraltree::depthTag(node.depth()), color);
    m_name->setText(referraltree::memberName(node));
    m_email->setText(node.email());
    setTreeTag(m_role, referraltree::roleBadgeLabel(node.role()), referraltree::roleBadgeColor(node.role()));

    const QStringList tags = referraltree::memberTags(node);
    const bool hasCode = !node.referralCode().isEmpty();
    // Colours belong to the tag's place, texts to the list from memberTags. Without a code, place
    // 0 is hidden and place 1 takes tags[0] with colors[1], up to place 4 with tags[3]; so the
    // list must hold five texts with a code and four without.
    const QColor colors[5] = {AppColors::argb(0xFF00D2FF), AppColors::argb(0xFFCBD5E1), AppColors::argb(0xFF10B981),
        AppColors::argb(0xFFFFB703), node.isEligible() ? AppColors::argb(0xFF10B981) : AppColors::argb(0xFF94A3B8)};
    for (int i = 0; i < 5; ++i) {
        auto *tag = static_cast<TagLabel *>(m_tagFlow->itemAt(i)->widget());
        const int shown = hasCode ? i : i - 1; // without a code the first tag stays hidden
        tag->setVisible(shown >= 0);
        if (shown >= 0)
            setTreeTag(tag, tags[shown], colors[i]);
    }
    // The guide line is painted by the row itself and follows m_depth, so the row needs a repaint
    // of its own besides those of its child widgets.
    update();
}

void ReferralTreeRow::_applyFaces()
{
    const AppTheme &theme = AppTheme::current();
    m_name->setStyleSheet(u"color: %1; %2"_s.arg(AppColors::css(AppColors::white), cssFont(theme.bodyFont(13.5, 700))));
    m_email->setStyleSheet(u"color: %1; %2"_s.arg(AppColors::css(AppColors::textSecondary), cssFont(theme.bodyFont(11.5))));
}

// The fonts are renewed at once, while the two icons are only marked as outdated: the cleared
// glyph matches no icon name, so the next bind sets them again.
void ReferralTreeRow::changeEvent(QEvent *event)
{
    LongListRow::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        _applyFaces();
        m_leafRtl = -1;
        m_shownGlyph.clear();
    }
}

void ReferralTreeRow::paintEvent(QPaintEvent *event)
{
    LongListRow::paintEvent(event);
    if (m_depth == 0)
        return;
    // The guide line of the member's own level, 18 in from where its indentation begins.
    const int levels = referraltree::indentLevels(m_depth);
    // With two levels x is 30 + 18 = 48, and the line covers 48 and 49 while the card starts at
    // 60. In a mirrored row 400 wide it starts at 400 - 48 - 2 = 350, the 2 being the line's own
    // width.
    const int x = (levels - 1) * (treeStep + treeInner) + treeStep;
    QPainter painter(this);
    const QColor line = AppColors::withOpacity(referraltree::depthColor(m_depth), 0.55);
    const int at = layoutDirection() == Qt::RightToLeft ? width() - x - 2 : x;
    painter.fillRect(QRect(at, 0, 2, height()), line);
}
