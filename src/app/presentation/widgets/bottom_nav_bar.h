#pragma once

#include "core/navigation/bottom_navigation.h"

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QString>

class QAbstractButton;
class QHBoxLayout;

// The bottom navigation bar of the narrow frame: the main destinations of the mode, each a glyph
// above its label. The selected entry (the first when the bar does not hold the current index)
// shows its selected glyph in its colour on an indicator of the bar's colour at 25 %. Entries are
// keyed "mobile_bottom_nav_<navigation index>"; choosing one, the selected one too, emits
// destinationChosen.
class BottomNavBar : public QFrame {
    Q_OBJECT
public:
    explicit BottomNavBar(QWidget *parent = nullptr);

    void setBar(const BottomNavigation &bar, const QString &languageCode, bool isAr, int selectedIndex);
    QList<QAbstractButton *> entries() const;
    int selectedPosition() const { return m_position; }

signals:
    void destinationChosen(int navigationIndex);

private:
    void _rebuild(bool isAr);
    void _markSelection();

    QHBoxLayout *m_row = nullptr;
    QList<QPointer<QAbstractButton>> m_entries;
    BottomNavigation m_bar;
    QString m_languageCode;
    int m_position = -1;
    bool m_built = false;
};
