#pragma once
// The emergency lockdown card: the state of the platform-wide lockdown and the button that asks to
// switch it. Active: a closed lock in rose on red, "EMERGENCY LOCKDOWN ACTIVE — ALL STAFF SEVERED",
// a red border 2 wide and the green "Deactivate Lockdown"; normal: an open lock in green, "NORMAL
// OPERATIONS — ADMINS & STAFF ACTIVE", a faint border and the red "ACTIVATE EMERGENCY LOCKDOWN".
// Compact, the button stands below the texts across the card; otherwise at the row's end. The
// button is always enabled.
//
// Keys: "sa_emergency_lockdown_card", "sa_lockdown_heading", "sa_lockdown_explanation" and
// "sa_emergency_lockdown_btn".

#include <QFrame>

class QBoxLayout;
class QLabel;
class QPushButton;
class TextLabel;

class EmergencyLockdownCard : public QFrame {
    Q_OBJECT
public:
    explicit EmergencyLockdownCard(QWidget *parent = nullptr);

    void setActive(bool active);
    bool isActive() const { return m_active; }
    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }
    void retranslate();

    QPushButton *button() const { return m_button; }

signals:
    void toggleRequested();

private:
    void _apply();

    bool m_active = false;
    bool m_compact = false;
    QBoxLayout *m_layout = nullptr;
    QLabel *m_icon = nullptr;
    TextLabel *m_heading = nullptr;
    TextLabel *m_explanation = nullptr;
    QPushButton *m_button = nullptr;
};
