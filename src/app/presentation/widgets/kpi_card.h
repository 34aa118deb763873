#pragma once
// KpiCard: the tile of one key figure (the studio's figures, the consoles' key figures). A dark
// rounded card whose three lines are spread over its height: the caption with the icon at the
// end of its line, the value, which shrinks to fit the tile's width, and the sub-label. Caption
// and sub-label are cut with "…" when they do not fit.
//
//   auto *card = new KpiCard(u"studio_kpi_students"_s, this);
//   card->setContent({.caption = u"STUDENTS"_s, .value = u"42"_s, .subLabel = u"+3.0% growth"_s,
//                     .icon = u"people"_s, .accent = AppColors::highlight});
//
// Keys: the card's key, and the key followed by "_caption", "_value" and "_sub_label". Texts are
// plain text. A KpiGridLayout places tiles in columns at the shared width rule.

#include <QColor>
#include <QFrame>
#include <QString>

class ElidingLabel;
class FitTextLabel;
class QLabel;

class KpiCard : public QFrame {
    Q_OBJECT
public:
    struct Content {
        QString caption;
        QString value;
        QString subLabel;
        QString icon; // a glyph name of the icon font; empty: none
        QColor accent;
        bool operator==(const Content &) const = default;
    };

    explicit KpiCard(const QString &key, QWidget *parent = nullptr);

    void setContent(const Content &content);
    const Content &content() const { return m_content; }

    ElidingLabel *captionLabel() const { return m_caption; }
    FitTextLabel *valueLabel() const { return m_value; }
    ElidingLabel *subLabel() const { return m_subLabel; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void _applyFonts();
    void _applyContent();

    Content m_content;
    ElidingLabel *m_caption = nullptr;
    QLabel *m_icon = nullptr;
    FitTextLabel *m_value = nullptr;
    ElidingLabel *m_subLabel = nullptr;
};
