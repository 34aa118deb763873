/*
 * Builds a form with a title, a details text and two buttons, and leaves the sending to its owner.
 * A press on the post button emits a signal without data; the owner then reads titleText() and
 * detailsText(), and reports the start and end of the request through setPosting(). That flag,
 * m_posting, locks the fields, the Cancel button and reject() together. The owner has to lift it
 * again after a failure too, or the dialog stays locked.
 */
#include "presentation/views/mentor/ask_question_dialog.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "presentation/widgets/busy_button.h"
#include "presentation/widgets/focus_chain.h"
#include "presentation/widgets/form_field.h"
#include "presentation/widgets/text_field.h"
#include "presentation/widgets/text_label.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPushButton>

AskQuestionDialog::AskQuestionDialog(QWidget *parent) : DialogFrame(parent)
{
    setObjectName(QStringLiteral("mentor_ask_dialog"));
    setDismissOnClickOutside(true);
    setPanelWidth(560);
    m_title = addTitleRow(QStringLiteral("add_comment"));

    auto *content = new QWidget(panel());
    auto *fields = new QVBoxLayout(content);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(12);
    m_titleField = new FormField(QStringLiteral("mentor_question_title_field"), content);
    m_titleField->edit()->setMaxLength(200);
    fields->addWidget(m_titleField);
    m_detailsLabel = new TextLabel(content);
    AppTheme::setTextRole(m_detailsLabel, QStringLiteral("fieldLabel"));
    fields->addWidget(m_detailsLabel);
    m_details = new QPlainTextEdit(content);
    m_details->setObjectName(QStringLiteral("mentor_question_body_field"));
    // Tab would otherwise type a tab character here, and the keyboard could not move on to the
    // buttons in the focus chain below.
    m_details->setTabChangesFocus(true);
    const int line = QFontMetrics(m_details->font()).lineSpacing();
    // The height is worked out once from the font at this moment: with a line spacing of 20 it is
    // 4 * 20 + 28 = 108. Longer texts scroll inside the field.
    m_details->setFixedHeight(line * 4 + 28); // four lines
    m_detailsLabel->setBuddy(m_details);
    fields->addWidget(m_details);
    column()->addWidget(content);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    m_cancel = new QPushButton(panel());
    m_cancel->setObjectName(QStringLiteral("mentor_question_cancel_btn"));
    m_cancel->setAutoDefault(false);
    AppTheme::setVariant(m_cancel, QStringLiteral("text"));
    m_post = new BusyButton(BusyButton::RingPlace::Label, AppColors::white, panel());
    m_post->setObjectName(QStringLiteral("mentor_question_post_btn"));
    m_post->setAutoDefault(false);
    AppTheme::setVariant(m_post, QStringLiteral("primary"));
    actions->addWidget(m_cancel);
    actions->addWidget(m_post);
    column()->addLayout(actions);

    connect(m_cancel, &QPushButton::clicked, this, &AskQuestionDialog::reject);
    // The texts are not checked here, so the receiver has to deal with empty ones. The guard keeps
    // a second click from asking for the same question twice while the first is on its way.
    connect(m_post, &QPushButton::clicked, this, [this] {
        if (!m_posting)
            emit postRequested();
    });
    // Enter in the title moves on to the details instead of posting. setFocus() is overloaded, so
    // the version without parameters is picked explicitly.
    connect(m_titleField->edit(), &QLineEdit::returnPressed, m_details, qOverload<>(&QWidget::setFocus));
    focusChain({m_titleField->edit(), m_details, m_cancel, m_post});
    _applyTexts();
}

// Returns the text as typed, including outer spaces; trimming is left to the caller.
QString AskQuestionDialog::titleText() const
{
    return m_titleField->text();
}

QString AskQuestionDialog::detailsText() const
{
    return m_details->toPlainText();
}

void AskQuestionDialog::clearTexts()
{
    m_titleField->edit()->clear();
    m_details->clear();
}

// Repeating a value is harmless, which lets the owner call this on each state update. The fields
// become read-only rather than disabled, so the text being sent can still be selected and copied.
void AskQuestionDialog::setPosting(bool posting)
{
    m_posting = posting;
    m_post->setBusy(posting);
    m_cancel->setEnabled(!posting);
    m_titleField->edit()->setReadOnly(posting);
    m_details->setReadOnly(posting);
}

// Blocks cancelling while a post runs. accept() is not overridden here, so the owner can still
// close the dialog after a success.
void AskQuestionDialog::reject()
{
    if (m_posting)
        return; // the question may already be on the server: its answer decides
    DialogFrame::reject();
}

void AskQuestionDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        _applyTexts();
    DialogFrame::changeEvent(event);
}

void AskQuestionDialog::_applyTexts()
{
    // lang::pick() takes the English text first and the Arabic one second. Typed texts are not
    // touched, so a language change keeps the draft.
    const bool ar = lang::isArabic();
    m_title->setText(
        lang::pick(ar, QStringLiteral("Ask a Question in this Course"), QStringLiteral("اطرح سؤالاً في هذه الدورة")));
    m_titleField->setLabelText(lang::pick(
        ar, QStringLiteral("Question Title (Summarize your question)"), QStringLiteral("عنوان السؤال (ملخص سؤالك)")));
    m_titleField->setHint(lang::pick(ar, QStringLiteral("e.g. How to optimize render cache settings?"),
        QStringLiteral("مثال: كيف يمكن تحسين إعدادات ذاكرة التصيير المؤقتة؟")));
    m_detailsLabel->setText(lang::pick(ar, QStringLiteral("Details and Context"), QStringLiteral("التفاصيل والسياق")));
    m_details->setPlaceholderText(
        lang::pick(ar, QStringLiteral("Explain what you tried and where you need clarification..."),
            QStringLiteral("اشرح ما قمت بتجربته وأين تحتاج إلى توضيح...")));
    m_cancel->setText(lang::pick(ar, QStringLiteral("Cancel"), QStringLiteral("إلغاء")));
    m_post->setLabel(lang::pick(ar, QStringLiteral("Post Question"), QStringLiteral("نشر السؤال")));
}
