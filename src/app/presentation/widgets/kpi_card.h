#pragma once
// The key-figure tile of the dashboards (the creator studio's and the administration console's):
// a dark card (0xFF0F131A, a thin border of white at 12 %, corners of 12, inner margin 16) whose
// three lines are spread over its height:
//   - the label, bold monospace 10, grey 0xFF8292A8, one line cut with "…", and at the line's end
//     the icon at 18 in the accent;
//   - the value, white 22 in the heaviest weight, scaled down as a whole when it does not fit the
//     width, aligned to the reading start;
//   - the caption, the accent at 90 %, 11 medium, one line cut with "…".
// Its size is its grid's (KpiGrid).
//
//   auto *tile = new KpiCard(u"admin_kpi_revenue"_s, this);       // label, value, caption: key + "_label", …
//   tile->setFigure({.accent = green, .icon = u"account_balance"_s, .label = .., .value = .., .caption = ..});

#include <QColor>
#include <QFrame>
#include <QString>

class ElidingLabel;
class QLabel;
class ShrinkToFitLabel;

class KpiCard : public QFrame {
    Q_OBJECT
public:
    struct Figure {
        QColor accent;
        QString icon; // a glyph name of the icon font
        QString label;
        QString value;
        QString caption;
        bool operator==(const Figure &) const = default;
    };

    explicit KpiCard(const QString &key, QWidget *parent = nullptr);

    void setFigure(const Figure &figure);
    const Figure &figure() const { return m_figure; }

    ElidingLabel *labelText() const { return m_label; }
    ShrinkToFitLabel *valueText() const { return m_value; }
    ElidingLabel *captionText() const { return m_caption; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void _applyLook();

    Figure m_figure;
    bool m_styled = false;
    ElidingLabel *m_label = nullptr;
    QLabel *m_icon = nullptr;
    ShrinkToFitLabel *m_value = nullptr;
    ElidingLabel *m_caption = nullptr;
};
