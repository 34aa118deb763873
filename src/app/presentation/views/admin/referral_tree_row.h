#pragma once
// One member of the referral tree in the tree card's long list: indented 30 per depth (18, the
// guide line in the depth colour, 12 more) up to 12 levels, then a card with the toggle of a
// member with children (a chevron down when open, toward the reading end when folded) or the grey
// sub-item arrow, the depth tag, name, e-mail and role badge, and below them the code, counts,
// wallet, earnings and eligibility tags. A root's border is its depth colour, deeper rows faint.
//
// Keys, with <id> the member's id: the toggle "admin_tree_toggle_<id>", the row
// "admin_tree_row_<index>" (its place in the visible list).

#include "presentation/widgets/long_list_row.h"

#include <QColor>
#include <QString>
#include <QtGlobal>

#include <functional>

class FlowLayout;
class QLabel;
class QToolButton;
class TagLabel;
class TextLabel;

class ReferralTreeRow : public LongListRow {
    Q_OBJECT
public:
    // `toggle` folds or unfolds the member with that id.
    explicit ReferralTreeRow(std::function<void(qint64)> toggle, QWidget *parent = nullptr);

    void bind(const QModelIndex &index) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void _applyFaces();

    std::function<void(qint64)> m_toggle;
    qint64 m_id = 0;
    int m_depth = 0;
    QWidget *m_card = nullptr;
    QToolButton *m_toggleButton = nullptr;
    QLabel *m_leaf = nullptr;
    TagLabel *m_depthTag = nullptr;
    TextLabel *m_name = nullptr;
    TextLabel *m_email = nullptr;
    TagLabel *m_role = nullptr;
    QWidget *m_tags = nullptr;
    FlowLayout *m_tagFlow = nullptr;
    QString m_cardStyle;
    QString m_shownGlyph;
    QColor m_shownColor;
    int m_leafRtl = -1;
};
