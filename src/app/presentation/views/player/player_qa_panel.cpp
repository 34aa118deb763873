/*
 * Lists the view model's discussions and posts new questions to it. applyState compares a snapshot
 * of questions, loading flag and language with m_shown and rebuilds the list when they differ. The
 * form is separate from that: its running state lives in m_post and is drawn by _applyForm, so
 * typed text survives a list rebuild. Upvotes and posts only call the view model, and their effect
 * on the list appears with a later applyState.
 */
#include "presentation/views/player/player_qa_panel.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "presentation/pages/page_task.h"
#include "presentation/viewmodels/learning_player_view_model.h"
#include "presentation/views/player/player_panel_parts.h"
#include "presentation/views/player/player_question_card.h"
#include "presentation/widgets/busy_button.h"
#include "presentation/widgets/decorations.h"
#include "presentation/widgets/progress_ring.h"
#include "presentation/widgets/text_field.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>

using namespace Qt::StringLiterals;

PlayerQaPanel::PlayerQaPanel(LearningPlayerViewModel *viewModel, QWidget *parent)
    : QWidget(parent), m_viewModel(viewModel)
{
    setObjectName(u"player_qa_panel"_s);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(m_scroll);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(12);

    auto *header = new QHBoxLayout;
    m_heading = playerpanel::text(content, 15, 700, AppColors::textPrimary);
    m_heading->setObjectName(u"player_qa_heading"_s);
    header->addWidget(m_heading, 1);
    m_count = playerpanel::text(content, 12, 500, AppColors::textMuted);
    m_count->setObjectName(u"player_qa_count"_s);
    header->addWidget(m_count);
    column->addLayout(header);

    QFrame *form = playerpanel::card(content, u"player_qa_form"_s);
    auto *formColumn = new QVBoxLayout(form);
    formColumn->setContentsMargins(12, 12, 12, 12);
    formColumn->setSpacing(6);
    m_titleLabel = playerpanel::text(form, 12, 600, AppColors::textSecondary);
    formColumn->addWidget(m_titleLabel);
    m_title = new TextField(form);
    m_title->setObjectName(u"player_qa_title_input"_s);
    // Ties the label to the field, which is how Qt can tell assistive tools what the field is
    // called.
    m_titleLabel->setBuddy(m_title);
    formColumn->addWidget(m_title);
    formColumn->addSpacing(4);
    m_detailsLabel = playerpanel::text(form, 12, 600, AppColors::textSecondary);
    formColumn->addWidget(m_detailsLabel);
    m_details = new QPlainTextEdit(form);
    m_details->setObjectName(u"player_qa_details_input"_s);
    // Tab moves on to the post button instead of typing a tab character.
    m_details->setTabChangesFocus(true);
    // With a line spacing of 18 this gives 18 * 2 + 22 + 4 = 62 pixels.
    m_details->setFixedHeight(QFontMetrics(m_details->font()).lineSpacing() * detailsLines + 2 * 11 + 4);
    m_detailsLabel->setBuddy(m_details);
    formColumn->addWidget(m_details);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    m_postButton = new BusyButton(BusyButton::RingPlace::Icon, AppColors::white, form);
    m_postButton->setObjectName(u"player_qa_post_btn"_s);
    m_postButton->setProperty("variant", u"primary"_s);
    m_postButton->setCursor(Qt::PointingHandCursor);
    connect(m_postButton, &QPushButton::clicked, this, &PlayerQaPanel::_post);
    buttonRow->addWidget(m_postButton);
    formColumn->addSpacing(4);
    formColumn->addLayout(buttonRow);
    column->addWidget(form);

    column->addWidget(hairlineDivider(content));
    m_spinner = new ProgressRing(28, AppColors::accent, content);
    m_spinner->setObjectName(u"player_qa_loading"_s);
    column->addWidget(m_spinner, 0, Qt::AlignHCenter);
    // Placed after the spinner in the column. _rebuildList shows at most one of the spinner and
    // the empty line, so they appear in the same place.
    m_list = playerpanel::emptyLineAndList(content, column, u"player_qa_empty"_s, &m_empty);
    m_scroll->setWidget(content);
    outer->addWidget(m_scroll);
    // Comes last because it writes to the labels, inputs, empty line and, through _applyForm, the
    // post button; all of them must exist.
    _retranslate();
}

QString PlayerQaPanel::countText() const
{
    return m_count->text();
}

QList<PlayerQuestionCard *> PlayerQaPanel::cards() const
{
    return playerpanel::widgetsIn<PlayerQuestionCard>(m_list);
}

void PlayerQaPanel::applyState()
{
    // The loading flag is part of the snapshot because a load that ends without questions leaves
    // the list equal, yet the spinner must still give way to the empty line.
    Shown next{m_viewModel->discussions(), m_viewModel->isWorkspaceLoading(), lang::isArabic()};
    if (m_shown && *m_shown == next)
        return;
    m_shown = std::move(next);
    _rebuildList();
}

void PlayerQaPanel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        _retranslate();
        // applyState returns early on an equal snapshot; dropping the old one makes sure the count
        // and the cards are made again in the new language.
        m_shown.reset();
        applyState();
    }
}

void PlayerQaPanel::_retranslate()
{
    m_heading->setText(lang::pick(u"Lecture Discussion"_s, u"نقاش المحاضرة"_s));
    m_titleLabel->setText(lang::pick(u"Question title"_s, u"عنوان السؤال"_s));
    m_title->setPlaceholderText(lang::pick(u"Summarize your technical question..."_s, u"لخّص سؤالك التقني..."_s));
    m_detailsLabel->setText(lang::pick(u"Details"_s, u"التفاصيل"_s));
    m_details->setPlaceholderText(
        lang::pick(u"Include context or timestamp..."_s, u"أضف السياق أو التوقيت الزمني..."_s));
    m_empty->setText(lang::pick(u"No questions posted for this course yet. Start the discussion above."_s,
        u"لا توجد أسئلة مطروحة لهذه الدورة بعد. ابدأ النقاش من الأعلى."_s));
    // The button's label depends on the running post as well as on the language, so it is set
    // there; switching language during a post keeps the "Posting..." wording.
    _applyForm();
}

void PlayerQaPanel::_applyForm()
{
    // Reads m_post instead of taking a flag, so it can be called at any moment: on a language
    // change and from the callback given to trackAction.
    const bool posting = m_post.isRunning();
    m_postButton->setLabel(
        posting ? lang::pick(u"Posting..."_s, u"جاري النشر..."_s) : lang::pick(u"Post Question"_s, u"نشر السؤال"_s));
    m_postButton->setBusy(posting);
}

void PlayerQaPanel::_rebuildList()
{
    // Needs a filled m_shown; applyState sets it just before the call.
    const Shown &shown = *m_shown;
    const size_t count = shown.discussions.size();
    // Only exactly one takes the singular: "0 questions", "1 question", "2 questions". The count
    // is also set while loading, from whatever list the snapshot holds.
    m_count->setText(QString::number(count) + u" "_s +
        (count == 1 ? lang::pick(shown.isAr, u"question"_s, u"سؤال"_s)
                    : lang::pick(shown.isAr, u"questions"_s, u"أسئلة"_s)));
    m_spinner->setVisible(shown.loading);
    m_empty->setVisible(!shown.loading && shown.discussions.empty());
    QWidget *content = m_scroll->widget();
    // Read before the cards are removed. An upvote changes the snapshot once the new count
    // arrives, and the path "player_question_card_12", "player_qa_upvote_btn" then leads back to
    // the same button on the new card.
    const QStringList focused = playerpanel::focusPath(content);
    playerpanel::clearLayout(m_list);
    // The old cards are already gone here, so a focus that was on one of them is not restored. A
    // focus in the form is unaffected, as only m_list was cleared.
    if (shown.loading)
        return;
    for (const QaDiscussionModel &question : shown.discussions) {
        auto *card = new PlayerQuestionCard(question, shown.isAr, content);
        connect(card, &PlayerQuestionCard::upvoteRequested, this,
            [this](const QString &id) { m_viewModel->upvoteDiscussion(id); });
        m_list->addWidget(card);
    }
    playerpanel::restoreFocus(content, focused);
}

void PlayerQaPanel::_post()
{
    const QString title = m_title->text().trimmed();
    const QString details = m_details->toPlainText().trimmed();
    // m_post tracks a single action, so a second click during a post does nothing. Both texts are
    // trimmed first, so a title or details of blanks alone count as empty and nothing is sent.
    if (m_post.isRunning() || title.isEmpty() || details.isEmpty())
        return;
    // The inputs are cleared only if the call succeeded and its value is true; a call that
    // completes with false keeps them, just like an error. The last callback redraws the button
    // from m_post.
    trackAction(
        this, m_post, m_viewModel->postLectureQuestion(title, details),
        [this](const Result<bool> &result) {
            // A refused post keeps what was typed.
            if (result.ok() && result.value()) {
                m_title->clear();
                m_details->clear();
            }
        },
        [this] { _applyForm(); });
}
