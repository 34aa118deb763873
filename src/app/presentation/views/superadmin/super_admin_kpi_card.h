#pragma once
// One key figure of the super-administrator console: a tinted icon square beside three lines of
// one line each, cut with "…": the caption (10, bold, in the accent), the value (19, heaviest,
// white) and the sub-label (10.5, grey). The border is the accent at 25 %.
//
// Keys: the card's key, and key + "_caption", "_value" and "_sub_label".

#include <QColor>
#include <QFrame>
#include <QString>

class ElidingLabel;
class QLabel;

class SuperAdminKpiCard : public QFrame {
    Q_OBJECT
public:
    struct Content {
        QString caption;
        QString value;
        QString subLabel;
        QString icon;
        QColor accent;
        bool operator==(const Content &) const = default;
    };

    explicit SuperAdminKpiCard(const QString &key, QWidget *parent = nullptr);

    void setContent(const Content &content);
    const Content &content() const { return m_content; }

    ElidingLabel *captionLabel() const { return m_caption; }
    ElidingLabel *valueLabel() const { return m_value; }
    ElidingLabel *subLabel() const { return m_subLabel; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void _apply();

    Content m_content;
    QLabel *m_icon = nullptr;
    ElidingLabel *m_caption = nullptr;
    ElidingLabel *m_value = nullptr;
    ElidingLabel *m_subLabel = nullptr;
};
