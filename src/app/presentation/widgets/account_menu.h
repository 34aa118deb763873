#pragma once
// The account menu of the desktop command bar: the button (avatar, name, down arrow) and the menu
// it opens below itself.

#include "core/navigation/workspace_mode_rules.h"
#include "presentation/widgets/painted_button.h"

#include <QAbstractButton>
#include <QColor>
#include <QFrame>
#include <QList>
#include <QPointer>
#include <QString>

class QVBoxLayout;

// The button: a round avatar 22 across (the first letter of the name on the mode's surface
// colour), the name unless compact (one line, at most 100 wide), a down arrow.
class AccountMenuButton : public PaintedButton {
    Q_OBJECT
public:
    explicit AccountMenuButton(QWidget *parent = nullptr);

    void setAccount(const QString &name, const QString &letter, const QColor &avatar, bool compact);
    QString shownName() const; // the name as shown ("" when compact)
    QString letter() const { return m_letter; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_name;
    QString m_letter;
    QColor m_avatar;
    bool m_compact = false;
};

// One entry of the menu; an entry with an empty value is a divider.
struct AccountMenuEntry {
    QString value; // "switch:<mode>", "account", "wallet", "language", "settings", "support", "signout"
    QString label;
    MaterialGlyph glyph;
    QColor glyphColor;
    QColor labelColor;
    int weight = 400;
    QString key; // objectName of the row
};

// The menu: a popup list of rows, walked with the arrow keys, chosen with Enter, Space or a
// click, closed with Escape or a click elsewhere. Choosing a row closes the menu, then emits
// chosen(value).
class AccountMenu : public QFrame {
    Q_OBJECT
public:
    explicit AccountMenu(const QList<AccountMenuEntry> &entries, QWidget *parent = nullptr);

    // Shows the menu with its top-start corner at `anchor` (global), kept inside `bounds` (global).
    void popupAt(const QPoint &anchor, const QRect &bounds);
    QList<QAbstractButton *> rows() const;

signals:
    void chosen(const QString &value);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void _moveFocus(int step);

    QList<QPointer<QAbstractButton>> m_rows;
};
