#pragma once
// The overview section's divisions: the title and one display card per division of the group
// (Lunessa, Tarvik, Corvelle) with its icon, name, description and the path of its content
// interface. Wider than 950 the three cards share one row in equal widths, 16 apart; otherwise
// they stand one below the other at full width, 12 apart. The cards react to nothing.

#include <QWidget>

#include <array>

class QBoxLayout;
class QFrame;
class TextLabel;

class AdminDivisionsSection : public QWidget {
    Q_OBJECT
public:
    explicit AdminDivisionsSection(QWidget *parent = nullptr);

    bool cardsInOneRow() const { return m_inRow; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Card {
        QFrame *frame = nullptr;
        TextLabel *description = nullptr;
    };

    Card _buildDivisionCard(
        const QString &key, const QColor &accent, const QString &icon, const QString &path, const QString &name);
    void _applyTexts();
    void _applyWidth();

    TextLabel *m_title = nullptr;
    QBoxLayout *m_cards = nullptr;
    std::array<Card, 3> m_division;
    bool m_inRow = false;
    bool m_placed = false;
};
