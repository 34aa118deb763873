#pragma once
// The dialog in which a student asks a question in a course's lecture forum: a one-line title
// and a details text. The page keeps one dialog for its life, so what was typed is still there
// when the dialog is opened again after Cancel. "Post Question" emits postRequested(); the page
// sends the question, marks the dialog busy meanwhile, and clears and closes it after a success.

#include "presentation/widgets/dialog_frame.h"

#include <QString>

class BusyButton;
class FormField;
class QPlainTextEdit;
class QPushButton;
class TextLabel;

class AskQuestionDialog : public DialogFrame {
    Q_OBJECT
public:
    explicit AskQuestionDialog(QWidget *parent = nullptr);

    QString titleText() const;
    QString detailsText() const;
    void clearTexts();
    // While busy the post button turns and neither Cancel nor Escape closes the dialog.
    void setPosting(bool posting);
    bool isPosting() const { return m_posting; }
    void reject() override;

signals:
    void postRequested();

protected:
    void changeEvent(QEvent *event) override;

private:
    void _applyTexts();

    bool m_posting = false;
    TextLabel *m_title = nullptr;
    FormField *m_titleField = nullptr;
    TextLabel *m_detailsLabel = nullptr;
    QPlainTextEdit *m_details = nullptr;
    QPushButton *m_cancel = nullptr;
    BusyButton *m_post = nullptr;
};
