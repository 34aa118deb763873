#pragma once
// PlayerQaPanel: the Q&A tab of the lesson player. A header ("Lecture Discussion" and the count of
// questions), a form (title, details, "Post Question", which reads "Posting..." and does not react
// while a post runs; the inputs are cleared only when the server took the question), then the
// course's questions (PlayerQuestionCard, with upvotes), a spinner while they load, or a line
// inviting the first question.

#include "data/models/qa_model.h"
#include "presentation/pages/loadable.h"

#include <QWidget>

#include <optional>
#include <vector>

class BusyButton;
class LearningPlayerViewModel;
class PlayerQuestionCard;
class ProgressRing;
class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QVBoxLayout;
class TextField;

class PlayerQaPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int detailsLines = 2;

    explicit PlayerQaPanel(LearningPlayerViewModel *viewModel, QWidget *parent = nullptr);

    void applyState();

    bool isPostingQuestion() const { return m_post.isRunning(); }
    TextField *titleInput() const { return m_title; }
    QPlainTextEdit *detailsInput() const { return m_details; }
    BusyButton *postButton() const { return m_postButton; }
    QString countText() const;
    QList<PlayerQuestionCard *> cards() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void _retranslate();
    void _applyForm();
    void _rebuildList();
    void _post();

    LearningPlayerViewModel *m_viewModel;
    ActionState m_post;
    QLabel *m_heading = nullptr;
    QLabel *m_count = nullptr;
    QLabel *m_titleLabel = nullptr;
    TextField *m_title = nullptr;
    QLabel *m_detailsLabel = nullptr;
    QPlainTextEdit *m_details = nullptr;
    BusyButton *m_postButton = nullptr;
    ProgressRing *m_spinner = nullptr;
    QLabel *m_empty = nullptr;
    QVBoxLayout *m_list = nullptr;
    QScrollArea *m_scroll = nullptr;

    struct Shown {
        std::vector<QaDiscussionModel> discussions;
        bool loading = false;
        bool isAr = false;
        bool operator==(const Shown &) const = default;
    };
    std::optional<Shown> m_shown;
};
