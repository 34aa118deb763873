#pragma once
// PlayerQuestionCard: one question of the player's Q&A panel: its title (bold), the upvote button
// (thumb and count) at the end, the body, "<author> · <time ago>" with " · @ <tag>" when it has a
// tag, and the shown answer in a green box ("<author or Instructor>: <answer>"). Every text is
// plain.

#include "data/models/qa_model.h"

#include <QFrame>

class QToolButton;

class PlayerQuestionCard : public QFrame {
    Q_OBJECT
public:
    PlayerQuestionCard(const QaDiscussionModel &question, bool isAr, QWidget *parent = nullptr);

    const QaDiscussionModel &question() const { return m_question; }
    QToolButton *upvoteButton() const { return m_upvote; }
    // "<author> · <time ago>[ · @ <tag>]"
    static QString metaLine(const QaDiscussionModel &question);
    // "<author or Instructor>: <answer>", or empty without an answer.
    static QString answerLine(const QaDiscussionModel &question, bool isAr);

signals:
    void upvoteRequested(const QString &questionId);

private:
    QaDiscussionModel m_question;
    QToolButton *m_upvote = nullptr;
};
