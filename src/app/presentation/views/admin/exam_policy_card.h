#pragma once
// The console's certified-course policy card (key "admin_policies_section"): the verified-badge
// tile, title, explanation and the green "ADMIN REGULATION ACTIVE" tag (under the texts when the
// card is narrow); then, wrapping when narrow, "Minimum Required Exam Questions:", the counter
// ("−", "<n> Questions", "+") and "Save Regulation Rule" ("Saving..." while a save runs).
//
// "−" is disabled at 1 or less and "+" at 50 or more, also while a save runs (they stay usable
// then). The save button is disabled until the rule was read once, with a tooltip saying so: a
// save before that would write the default over a rule the administrator never saw.
//
// The card shows what it is given (setView) and reports the presses; the console keeps the count.

#include <QFrame>

class BusyButton;
class QLabel;
class QToolButton;
class TagLabel;
class TextLabel;

struct ExamPolicyView {
    int count = 20;
    bool saving = false;
    bool loaded = false; // the rule was read from the server at least once
    bool operator==(const ExamPolicyView &) const = default;
};

class ExamPolicyCard : public QFrame {
    Q_OBJECT
public:
    explicit ExamPolicyCard(QWidget *parent = nullptr);

    void setView(const ExamPolicyView &view);
    const ExamPolicyView &view() const { return m_view; }

signals:
    void decreaseRequested();
    void increaseRequested();
    void saveRequested();

protected:
    void changeEvent(QEvent *event) override;

private:
    void _build();
    void _apply();

    ExamPolicyView m_view;
    QLabel *m_iconTile = nullptr;
    TextLabel *m_title = nullptr;
    TextLabel *m_explanation = nullptr;
    TagLabel *m_tag = nullptr;
    TextLabel *m_label = nullptr;
    QFrame *m_counter = nullptr;
    QToolButton *m_decrease = nullptr;
    QLabel *m_count = nullptr;
    QToolButton *m_increase = nullptr;
    BusyButton *m_save = nullptr;
};
