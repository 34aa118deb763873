/*
 * Lays out one question as a card: title with upvote button, body, a line of details, and an
 * answer box if there is an answer. metaLine and answerLine put the texts together from their
 * arguments alone, and the constructor places the results. A click on the button only emits
 * upvoteRequested; the number on it stays as built, and PlayerQaPanel makes a new card when the
 * question changes.
 */
#include "presentation/views/player/player_question_card.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/views/player/player_panel_parts.h"
#include "presentation/widgets/css_font.h"

#include <QBoxLayout>
#include <QLabel>
#include <QToolButton>

using namespace Qt::StringLiterals;

PlayerQuestionCard::PlayerQuestionCard(const QaDiscussionModel &question, bool isAr, QWidget *parent)
    : QFrame(parent), m_question(question)
{
    // The id in the name lets playerpanel::restoreFocus find the same question's card after a
    // rebuild.
    setObjectName(u"player_question_card_"_s + question.id());
    setProperty("variant", u"card"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 12);
    column->setSpacing(6);

    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    QLabel *title = playerpanel::text(this, 13, 700, AppColors::textPrimary, true);
    title->setObjectName(u"player_question_title"_s);
    title->setText(question.title());
    // The title takes the spare width and wraps, while the button keeps its own. Aligning both to
    // the top holds the button beside the first line of a long title.
    top->addWidget(title, 1, Qt::AlignTop);
    m_upvote = new QToolButton(this);
    m_upvote->setObjectName(u"player_qa_upvote_btn"_s);
    m_upvote->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_upvote->setIcon(MaterialIcons::icon(u"thumb_up", AppColors::highlight));
    m_upvote->setIconSize(QSize(14, 14));
    m_upvote->setText(QString::number(question.upvotes()));
    m_upvote->setCursor(Qt::PointingHandCursor);
    // The visible text is just the number, so a screen reader would say "3"; with this name it
    // says "Upvote 3".
    m_upvote->setAccessibleName(
        lang::pick(isAr, u"Upvote"_s, u"تأييد"_s) + u" "_s + QString::number(question.upvotes()));
    // Passing all values to one arg call fills the markers in a single pass, so a percent sign
    // inside an inserted font or colour text is not taken for a marker.
    m_upvote->setStyleSheet(
        u"QToolButton { %1 color: %2; background: %3; border-radius: 10px; padding: 2px 8px; }"
        "QToolButton:hover { background: %4; }"
        "QToolButton:focus { border: 1px solid %2; }"_s.arg(cssFont(AppTheme::current().label(11, 600, 0.2).font),
            AppColors::css(AppColors::highlight), AppColors::css(AppColors::withOpacity(AppColors::highlight, 0.1)),
            AppColors::css(AppColors::withOpacity(AppColors::highlight, 0.2))));
    // The lambda holds its own copy because `question` is a reference that may be gone by the time
    // of a click.
    const QString id = question.id();
    connect(m_upvote, &QToolButton::clicked, this, [this, id] { emit upvoteRequested(id); });
    top->addWidget(m_upvote, 0, Qt::AlignTop);
    column->addLayout(top);

    QLabel *body = playerpanel::text(this, 13, 400, AppColors::textSecondary, true);
    body->setObjectName(u"player_question_body"_s);
    body->setText(question.body());
    column->addWidget(body);

    QLabel *meta = playerpanel::text(this, 11, 400, AppColors::textMuted, true);
    meta->setObjectName(u"player_question_meta"_s);
    meta->setText(metaLine(question));
    column->addWidget(meta);

    const QString answer = answerLine(question, isAr);
    // Without an answer no box is made, so the card shows no empty green frame.
    if (!answer.isEmpty()) {
        auto *box = new QFrame(this);
        box->setObjectName(u"player_question_answer"_s);
        // The selector names this one frame. QLabel derives from QFrame, so a plain QFrame rule
        // would draw a second border around the answer text inside.
        box->setStyleSheet(
            u"QFrame#player_question_answer { background: %1; border: 1px solid %2; border-radius: 8px; }"_s.arg(
                AppColors::css(AppColors::withOpacity(AppColors::success, 0.12)),
                AppColors::css(AppColors::withOpacity(AppColors::success, 0.4))));
        auto *boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(10, 8, 10, 8);
        QLabel *answerText = playerpanel::text(box, 12, 400, AppColors::textPrimary, true);
        answerText->setObjectName(u"player_question_answer_text"_s);
        answerText->setText(answer);
        boxColumn->addWidget(answerText);
        column->addWidget(box);
    }
}

// With author "A", time "2h ago" and tag "01:15" the line is "A · 2h ago · @ 01:15"; an empty tag
// leaves "A · 2h ago".
QString PlayerQuestionCard::metaLine(const QaDiscussionModel &question)
{
    QString line = question.authorName() + u" · "_s + question.timeAgo();
    if (!question.timestampTag().isEmpty())
        line += u" · @ "_s + question.timestampTag();
    return line;
}

QString PlayerQuestionCard::answerLine(const QaDiscussionModel &question, bool isAr)
{
    const std::optional<QString> &body = question.answerBody();
    // The body alone decides: a missing or empty one gives an empty string even if an author is
    // set, and the constructor reads that as no answer.
    if (!body || body->isEmpty())
        return {};
    const std::optional<QString> &author = question.answerAuthor();
    // The fallback covers both a missing author and an empty name: the body "Yes" then becomes
    // "Instructor: Yes" when isAr is false.
    const QString who = author && !author->isEmpty() ? *author : lang::pick(isAr, u"Instructor"_s, u"المدرب"_s);
    return who + u": "_s + *body;
}
