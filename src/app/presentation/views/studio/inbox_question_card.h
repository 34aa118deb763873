#pragma once
// InboxQuestionCard: one student question of the instructor's inbox: the title with its ANSWERED
// or OPEN badge, "author · time", the question, the shown answer and the reply row (a field with
// the instructor's draft answer and the Reply button). The card shows what it is given; the page
// keeps the drafts and runs the answer.
//
// Keys: "inst_qa_reply_field_<id>", "inst_qa_reply_btn_<id>"; the card "inst_qa_card_<id>", its
// badge "inst_qa_status_<id>", the answer box "inst_qa_answer_<id>".

#include <QFrame>
#include <QString>

class QaDiscussionModel;
class QBoxLayout;
class QPushButton;
class TagLabel;
class TextField;
class TextLabel;

class InboxQuestionCard : public QFrame {
    Q_OBJECT
public:
    explicit InboxQuestionCard(QWidget *parent = nullptr);

    // Shows the question. `draft` goes into the reply field when it differs from its text;
    // `posting`: this question's answer is being posted (the button reads "..." and is disabled).
    void setQuestion(const QaDiscussionModel &question, const QString &draft, bool posting, bool isAr);

    TextField *replyField() const { return m_replyField; }
    QPushButton *replyButton() const { return m_replyButton; }
    // The author line of the shown answer: the answer's author, or "Instructor" / "المدرب".
    static QString answerAuthorLine(const QaDiscussionModel &question, bool isAr);

protected:
    void paintEvent(QPaintEvent *event) override;

signals:
    // The user changed the reply field's text.
    void draftEdited(const QString &text);
    // Reply was pressed (or Enter in the field).
    void replyRequested();

private:
    TextLabel *m_title = nullptr;
    TagLabel *m_answeredBadge = nullptr;
    TagLabel *m_openBadge = nullptr;
    TextLabel *m_meta = nullptr;
    TextLabel *m_body = nullptr;
    QFrame *m_answer = nullptr;
    TextLabel *m_answerText = nullptr;
    TextField *m_replyField = nullptr;
    QPushButton *m_replyButton = nullptr;
    bool m_answered = false; // the border drawn: green when answered
};
