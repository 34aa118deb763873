#pragma once
// One referral level of the economy panel's second card: the "LEVEL {L}" tag in the level's
// palette colour and its caption, then the "Share %" field (110 wide), the status ("Active" or
// "Paused") beside the switch that shows the stored flag, "Save" and, on the highest level only,
// the delete button. The border is the palette colour while active, faint white while paused.
// While a level change runs the switch, Save and delete wait. Enter in the field presses Save.
//
// Keys, with L the level number: the card "admin_referral_level_<L>", its field
// "admin_referral_level_<L>_input", "_status", "_switch", "_save", "_delete".

#include <QFrame>
#include <QString>
#include <QtGlobal>

class AdminInput;
class BusyButton;
class QToolButton;
class TagLabel;
class TextLabel;
class ToggleSwitch;

struct ReferralLevelCardView {
    qint64 level = 1;
    int position = 0; // in the level list: the palette colour
    bool active = true;
    QString fieldText;
    bool isHighest = false;
    bool busy = false;
    bool operator==(const ReferralLevelCardView &) const = default;
};

class ReferralLevelCard : public QFrame {
    Q_OBJECT
public:
    explicit ReferralLevelCard(QWidget *parent = nullptr);

    void setView(const ReferralLevelCardView &view);
    const ReferralLevelCardView &view() const { return m_view; }

signals:
    void fieldEdited(qint64 level, const QString &text);
    void switchPressed(qint64 level, bool wanted);
    void saveRequested(qint64 level);
    void deleteRequested(qint64 level);

protected:
    void changeEvent(QEvent *event) override;

private:
    void _apply();

    ReferralLevelCardView m_view;
    bool m_applied = false;
    TagLabel *m_tag = nullptr;
    TextLabel *m_caption = nullptr;
    AdminInput *m_field = nullptr;
    TextLabel *m_status = nullptr;
    ToggleSwitch *m_switch = nullptr;
    BusyButton *m_save = nullptr;
    QToolButton *m_delete = nullptr;
};
