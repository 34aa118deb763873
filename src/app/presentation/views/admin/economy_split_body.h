#pragma once
// The body of the economy panel's first card: the revenue split of one $100 sale (the bar, the
// three tags, the over-allocation warning when there is one), a divider, then the economy
// controls: the welcome bonus switch, the row of four fields (stacked while the window is under
// 700 wide), the quick picks of the house accounts that have a code and the save button.
//
// It shows what it is given (setView) and reports what the administrator does; the panel keeps the
// texts and runs the save. A quick pick writes its code into the fallback field (reported as an
// edit of that field); nothing is sent.
//
// Keys: the bar "admin_money_dividing_bar"; the tags "admin_split_instructor_tag",
// "admin_split_pool_tag", "admin_split_net_tag"; the warning "admin_split_warning"; the switch
// "admin_welcome_bonus_switch"; the fields "admin_instructor_share_input",
// "admin_min_payout_multiple_input", "admin_welcome_bonus_amount_input",
// "admin_fallback_referrer_code_input"; a pick "admin_house_pick_<code>"; the save button
// "admin_save_economy_rules_btn".

#include "data/models/house_account.h"
#include "presentation/views/admin/economy_rules.h"

#include <QString>
#include <QWidget>

#include <vector>

class AdminFieldRow;
class AdminInput;
class FlowLayout;
class QFrame;
class BusyButton;
class QPushButton;
class RevenueSplitBar;
class TagLabel;
class TextLabel;
class ToggleSwitch;

struct EconomySplitView {
    economyrules::RevenueSplit split{};
    bool bonusEnabled = false;
    QString share;
    QString payoutMultiple;
    QString bonusAmount;
    QString referrerCode;
    std::vector<HouseAccount> accounts{};
    bool saving = false;
    bool canSave = false; // the settings have been read
};

class EconomySplitBody : public QWidget {
    Q_OBJECT
public:
    explicit EconomySplitBody(QWidget *parent = nullptr);

    void setView(const EconomySplitView &view);

signals:
    void shareEdited(const QString &text);
    void payoutMultipleEdited(const QString &text);
    void bonusAmountEdited(const QString &text);
    void referrerCodeEdited(const QString &text);
    void bonusSwitchPressed();
    void saveRequested();

protected:
    void changeEvent(QEvent *event) override;

private:
    void _applyTexts();
    void _applyPicks();

    EconomySplitView m_view;
    RevenueSplitBar *m_bar = nullptr;
    TagLabel *m_instructorTag = nullptr;
    TagLabel *m_poolTag = nullptr;
    TagLabel *m_netTag = nullptr;
    QFrame *m_warning = nullptr;
    TextLabel *m_warningText = nullptr;
    ToggleSwitch *m_bonusSwitch = nullptr;
    TextLabel *m_bonusLabel = nullptr;
    AdminFieldRow *m_fields = nullptr;
    AdminInput *m_share = nullptr;
    AdminInput *m_payoutMultiple = nullptr;
    AdminInput *m_bonusAmount = nullptr;
    AdminInput *m_referrerCode = nullptr;
    QWidget *m_picks = nullptr;
    TextLabel *m_picksCaption = nullptr;
    QWidget *m_pickChips = nullptr;
    FlowLayout *m_pickFlow = nullptr;
    std::vector<HouseAccount> m_shownAccounts;
    BusyButton *m_save = nullptr;
};
