/*
 * Builds the card's widgets once and rebinds them to a question on each setQuestion call, so a
 * list can reuse the card. The caller passes in the draft and the posting state; user input goes
 * back through draftEdited and replyRequested, and the card stores neither. The only question
 * state it keeps is m_answered, from which paintEvent chooses the border. Styles are set in the
 * constructor or when a badge's text changes, which keeps rebinding cheap.
 */
#include "presentation/views/studio/inbox_question_card.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "data/models/qa_model.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/tag_label.h"
#include "presentation/widgets/text_field.h"
#include "presentation/widgets/text_label.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace {

// The amber of an open question.
constexpr QColor openColor = AppColors::warning;

QString mutedCss()
{
    return QStringLiteral("color: %1;").arg(AppColors::css(AppColors::textMuted));
}

} // namespace

InboxQuestionCard::InboxQuestionCard(QWidget *parent) : QFrame(parent)
{
    // The card draws its own face (paintEvent): a row bound to another question changes no style
    // sheet, which would polish every part of the card again.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(8);

    auto *top = new QHBoxLayout;
    top->setSpacing(10);
    m_title = new TextLabel(TextRole::TitleMedium, this);
    m_title->setWordWrap(true);
    // One badge per state, each styled once; the question's state shows one of them.
    m_answeredBadge = new TagLabel(this);
    m_openBadge = new TagLabel(this);
    top->addWidget(m_title, 1);
    top->addWidget(m_answeredBadge, 0, Qt::AlignTop);
    top->addWidget(m_openBadge, 0, Qt::AlignTop);
    column->addLayout(top);

    m_meta = new TextLabel(TextRole::BodyMedium, this);
    m_meta->setWordWrap(true);
    m_meta->setStyleSheet(mutedCss());
    column->addWidget(m_meta);

    m_body = new TextLabel(TextRole::BodyLarge, this);
    m_body->setWordWrap(true);
    column->addWidget(m_body);

    m_answer = new QFrame(this);
    m_answer->setProperty("inboxAnswer", true);
    // The property selector limits the rule to this box; a plain QFrame selector would also draw
    // the border on frames inside it.
    m_answer->setStyleSheet(QStringLiteral("QFrame[inboxAnswer=\"true\"] { background: %1; border: 1px solid %2;"
                                           " border-radius: 10px; }")
                                .arg(AppColors::css(AppColors::withOpacity(AppColors::success, 0.10)),
                                    AppColors::css(AppColors::withOpacity(AppColors::success, 0.30))));
    auto *answerColumn = new QVBoxLayout(m_answer);
    answerColumn->setContentsMargins(12, 10, 12, 10);
    m_answerText = new TextLabel(TextRole::BodyLarge, m_answer);
    m_answerText->setWordWrap(true);
    answerColumn->addWidget(m_answerText);
    column->addWidget(m_answer);

    auto *reply = new QHBoxLayout;
    reply->setSpacing(10);
    m_replyField = new TextField(this);
    // The limit also applies to setText, so a longer draft passed to setQuestion is cut to 5000
    // characters.
    m_replyField->setMaxLength(5000);
    m_replyButton = new QPushButton(this);
    // Inside a QDialog an auto-default button could be pressed by Enter from another field.
    m_replyButton->setAutoDefault(false);
    m_replyButton->setCursor(Qt::PointingHandCursor);
    m_replyButton->setMinimumWidth(84);
    AppTheme::setVariant(m_replyButton, QStringLiteral("primary"));
    // Focus padding is 2 px smaller on each side, so the button keeps its size when its focus
    // border is 2 px thicker than the normal one.
    m_replyButton->setStyleSheet(QStringLiteral("QPushButton { padding: 9px 16px; }"
                                                "QPushButton:focus { padding: 7px 14px; }"));
    reply->addWidget(m_replyField, 1);
    reply->addWidget(m_replyButton);
    column->addLayout(reply);

    // textEdited fires for the user's edits but not for setText, so writing a draft in setQuestion
    // does not come back as an edit.
    connect(m_replyField, &QLineEdit::textEdited, this, &InboxQuestionCard::draftEdited);
    // Enter and the button share one signal without arguments; the receiver takes the reply from
    // the drafts it collected or from replyField().
    connect(m_replyField, &QLineEdit::returnPressed, this, &InboxQuestionCard::replyRequested);
    connect(m_replyButton, &QPushButton::clicked, this, &InboxQuestionCard::replyRequested);
}

// An absent author, an empty one and the literal "Instructor" all give the localised word; any
// other name is returned unchanged.
QString InboxQuestionCard::answerAuthorLine(const QaDiscussionModel &question, bool isAr)
{
    // The record names an answer without an author "Instructor": that name follows the language.
    const std::optional<QString> &author = question.answerAuthor();
    if (author && !author->isEmpty() && *author != QLatin1String("Instructor"))
        return *author;
    return lang::pick(isAr, QStringLiteral("Instructor"), QStringLiteral("المدرب"));
}

// Binds the card to a question and may be called repeatedly, also while the user types. Each
// id-based object name is rewritten, because the card may have shown another question before.
void InboxQuestionCard::setQuestion(const QaDiscussionModel &question, const QString &draft, bool posting, bool isAr)
{
    const QString &id = question.id();
    // An empty answer counts as none. The dereference of answerBody() further down relies on this
    // check.
    const bool answered = question.answerBody() && !question.answerBody()->isEmpty();
    m_title->setText(question.title());
    TagLabel *shown = answered ? m_answeredBadge : m_openBadge;
    TagLabel *other = answered ? m_openBadge : m_answeredBadge;
    shown->setObjectName(QStringLiteral("inst_qa_status_") + id);
    const QString badge = answered ? lang::pick(isAr, QStringLiteral("ANSWERED"), QStringLiteral("تمت الإجابة"))
                                   : lang::pick(isAr, QStringLiteral("OPEN"), QStringLiteral("مفتوح"));
    if (shown->text() != badge) // its text and face change only with the language
        shown->setTag(badge, TagLabel::Look{answered ? AppColors::success : openColor, 0.14, 0.45, 10.5, 700, false, 8, 8, 3});
    shown->setVisible(true);
    // The hidden badge gives up its name, so a lookup by inst_qa_status_<id> finds just the
    // visible one after the card changes state.
    other->setObjectName(QString());
    other->setVisible(false);
    // Each run keeps its own order: in Arabic "2 days ago" stays whole beside the name.
    m_meta->setText(lang::isolated(question.authorName()) + QStringLiteral(" · ") + lang::isolated(question.timeAgo()));
    m_body->setText(question.body());
    m_body->setVisible(!question.body().isEmpty());
    setObjectName(QStringLiteral("inst_qa_card_") + id);
    m_meta->setObjectName(QStringLiteral("inst_qa_meta_") + id);
    m_answer->setObjectName(QStringLiteral("inst_qa_answer_") + id);
    m_answer->setVisible(answered);
    // For an open question the box is hidden and its label simply keeps the earlier text.
    if (answered)
        m_answerText->setText(lang::isolated(answerAuthorLine(question, isAr)) + QStringLiteral(": ") + *question.answerBody());
    // The labels repaint themselves; the card's own face needs a repaint only when the border
    // colour changes.
    if (m_answered != answered) {
        m_answered = answered;
        update();
    }

    m_replyField->setObjectName(QStringLiteral("inst_qa_reply_field_") + id);
    m_replyField->setPlaceholderText(lang::pick(
        isAr, QStringLiteral("Write an official instructor reply..."), QStringLiteral("اكتب رد المدرب الرسمي...")));
    // setText moves the caret to the end and clears the undo history, so it is skipped when the
    // field already holds the draft, as it does while the user is typing.
    if (m_replyField->text() != draft)
        m_replyField->setText(draft);
    m_replyButton->setObjectName(QStringLiteral("inst_qa_reply_btn_") + id);
    m_replyButton->setText(posting ? QStringLiteral("...") : buttonText(lang::pick(isAr, QStringLiteral("Reply"), QStringLiteral("رد"))));
    m_replyButton->setEnabled(!posting);
}

void InboxQuestionCard::paintEvent(QPaintEvent *)
{
    // The card: its surface, and a border that turns green (35 %) once the question is answered.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The half-pixel inset puts the 1 px border on whole pixels and keeps it inside the widget.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    painter.fillPath(shape, AppColors::surface);
    painter.setPen(QPen(m_answered ? AppColors::withOpacity(AppColors::success, 0.35) : AppColors::hairline, 1));
    painter.drawPath(shape);
}
