#pragma once
// The body of the economy panel's second card (key "admin_referral_rules_card"): the eligibility
// rule, then the empty text ("admin_referral_levels_empty") or one ReferralLevelCard per level in
// list order, then the add row: the new level's field "Level {n} Share %" (150 wide, key
// "admin_new_referral_tier_input") and "Add Level {n}" ("admin_add_referral_tier_btn"), which
// waits while a level change runs. Enter in the new level's field adds it.
//
// It shows what it is given (setView) and reports what the administrator does; the panel keeps
// the texts and runs the requests.

#include "presentation/views/admin/referral_level_card.h"

#include <QString>
#include <QWidget>

#include <vector>

class AdminInput;
class BusyButton;
class QVBoxLayout;
class TextLabel;

struct ReferralLevelsView {
    std::vector<ReferralLevelCardView> levels{};
    qint64 nextLevel = 1;
    QString newLevelText;
    bool busy = false;
};

class ReferralLevelsBody : public QWidget {
    Q_OBJECT
public:
    explicit ReferralLevelsBody(QWidget *parent = nullptr);

    void setView(const ReferralLevelsView &view);
    int levelCardCount() const { return int(m_cards.size()); }

signals:
    void fieldEdited(qint64 level, const QString &text);
    void switchPressed(qint64 level, bool wanted);
    void saveRequested(qint64 level);
    void deleteRequested(qint64 level);
    void newLevelEdited(const QString &text);
    void addRequested();

protected:
    void changeEvent(QEvent *event) override;

private:
    void _applyTexts();

    ReferralLevelsView m_view;
    TextLabel *m_rule = nullptr;
    TextLabel *m_empty = nullptr;
    QVBoxLayout *m_cardColumn = nullptr;
    std::vector<ReferralLevelCard *> m_cards;
    AdminInput *m_newLevel = nullptr;
    BusyButton *m_add = nullptr;
};
