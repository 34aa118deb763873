#pragma once
// CertificateChoiceCard: one of the two choices of the creator's certificate step ("Yes, Issue
// Certificate" with its badge, "No Certificate (Standard)"): a title, an optional badge and a line,
// in a rounded card whose border is stronger while it is the chosen one. A click, Space or Enter
// chooses it; it takes the keyboard focus with Tab.

#include <QColor>
#include <QFrame>

class TagLabel;
class TextLabel;

class CertificateChoiceCard : public QFrame {
    Q_OBJECT
public:
    CertificateChoiceCard(const QString &key, const QColor &accent, QWidget *parent = nullptr);

    void setTexts(const QString &title, const QString &badge, const QString &line);
    void setChosen(bool chosen);
    bool isChosen() const { return m_chosen; }

signals:
    void chosen();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QColor m_accent;
    bool m_chosen = false;
    TextLabel *m_title = nullptr;
    TagLabel *m_badge = nullptr;
    TextLabel *m_line = nullptr;
};
