/*
 * Shows the course's lessons as a column of rows, closed by an exam card when the course has a
 * certificate. applyState() gathers what the list depends on into a Shown value and rebuilds the
 * whole column only if it differs from the last one; no row is updated in place. Pressing a row
 * loads its lesson through the view model, while the exam button pauses playback and then calls
 * onOpenExam.
 */
#include "presentation/views/player/player_lectures_panel.h"

#include "core/constants/app_colors.h"
#include "core/localization/app_localizations.h"
#include "core/localization/language.h"
#include "core/theme/material_icons.h"
#include "presentation/viewmodels/learning_player_view_model.h"
#include "presentation/views/player/player_lesson_row.h"
#include "presentation/views/player/player_panel_parts.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/decorations.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>

using namespace Qt::StringLiterals;

PlayerLecturesPanel::PlayerLecturesPanel(LearningPlayerViewModel *viewModel, QWidget *parent)
    : QWidget(parent), m_viewModel(viewModel)
{
    setObjectName(u"player_lectures_panel"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(m_scroll);
    content->setObjectName(u"player_lectures_list"_s);
    m_list = new QVBoxLayout(content);
    m_list->setContentsMargins(0, 0, 0, 12);
    m_list->setSpacing(0);
    m_scroll->setWidget(content);
    column->addWidget(m_scroll);
}

QList<PlayerLessonRow *> PlayerLecturesPanel::rows() const
{
    return playerpanel::widgetsIn<PlayerLessonRow>(m_list);
}

// Null when the course has no certificate, and before the first applyState().
QWidget *PlayerLecturesPanel::examCard() const
{
    return m_scroll->widget()->findChild<QFrame *>(u"player_exam_card"_s);
}

// Shown has to hold everything _rebuild() draws from: an input left out of it could change without
// the list following. With no current lesson the id is an empty string.
void PlayerLecturesPanel::applyState()
{
    const std::optional<LessonModel> &current = m_viewModel->currentLesson();
    Shown next{m_viewModel->course().lessons(), current ? current->id() : QString(),
        m_viewModel->user().canAccessAdmin(), m_viewModel->course().hasCertificate(), lang::isArabic()};
    if (m_shown && *m_shown == next)
        return;
    m_shown = std::move(next);
    _rebuild();
}

void PlayerLecturesPanel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // Forces a rebuild even if the lessons are equal, since the rows and the exam card get
        // their texts only while being built.
        m_shown.reset();
        applyState();
    }
}

// Requires m_shown to be set. Focus is noted before the old rows go and restored at the end, so
// that keyboard users keep their place when, for example, the playing lesson changes.
void PlayerLecturesPanel::_rebuild()
{
    const QStringList focused = playerpanel::focusPath(m_scroll->widget());
    playerpanel::clearLayout(m_list);
    QWidget *content = m_scroll->widget();
    const Shown &shown = *m_shown;
    bool first = true;
    for (const LessonModel &lesson : shown.lessons) {
        // A divider goes before each lesson but the first: three lessons get two dividers, with
        // none between the last lesson and the exam card.
        if (!first)
            m_list->addWidget(hairlineDivider(content));
        first = false;
        auto *row = new PlayerLessonRow(content);
        // Access to the administration lifts the lock, so such a user gets an ordinary, pressable
        // row for a locked lesson.
        const bool locked = lesson.isLocked() && !shown.canAccessAdmin;
        // The test for an empty id keeps a lesson without an id from being marked as playing when
        // no lesson is loaded.
        row->setLesson(lesson, !shown.current.isEmpty() && lesson.id() == shown.current, locked, shown.isAr);
        // The lesson is captured by value: a reference would point into m_shown, whose list is
        // replaced at the next change.
        connect(row, &PlayerLessonRow::clicked, this, [this, lesson] {
            auto loading = m_viewModel->loadLesson(lesson);
            Q_UNUSED(loading);
        });
        m_list->addWidget(row);
    }
    if (shown.hasCertificate)
        m_list->addWidget(_buildExamCard());
    // Takes up the spare height, so a short list stays at the top instead of spreading its rows.
    m_list->addStretch(1);
    playerpanel::restoreFocus(content, focused);
}

// Returns the outer holder, which only adds margins around the card and carries the name that
// examCard() looks for. The inner frame draws the border and background.
QFrame *PlayerLecturesPanel::_buildExamCard()
{
    QWidget *content = m_scroll->widget();
    auto *holder = new QFrame(content);
    holder->setObjectName(u"player_exam_card"_s);
    auto *outer = new QVBoxLayout(holder);
    outer->setContentsMargins(12, 14, 12, 4);
    QFrame *card = playerpanel::card(holder);
    card->setObjectName(u"player_exam_card_frame"_s);
    // The selector names this one frame because QLabel is itself a QFrame: a plain QFrame rule
    // would also draw the border around the labels inside the card.
    card->setStyleSheet(
        u"QFrame#player_exam_card_frame { background: %1; border: 1px solid %2; border-radius: 12px; }"_s.arg(
            AppColors::css(AppColors::withOpacity(AppColors::gold, 0.08)),
            AppColors::css(AppColors::withOpacity(AppColors::gold, 0.4))));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(6);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(decorativeGlyph(card, u"workspace_premium"_s, 20, AppColors::gold));
    QLabel *title = playerpanel::text(card, 14, 700, AppColors::textPrimary, true);
    title->setObjectName(u"player_exam_title"_s);
    title->setText(AppLocalizations::text(u"course_exam_player_cta"));
    titleRow->addWidget(title, 1);
    column->addLayout(titleRow);
    QLabel *sub = playerpanel::text(card, 12, 400, AppColors::textMuted, true);
    sub->setText(AppLocalizations::text(u"course_exam_player_sub"));
    column->addWidget(sub);
    auto *take = new QPushButton(card);
    take->setObjectName(u"player_curriculum_take_exam_btn"_s);
    take->setProperty("variant", u"primary"_s);
    take->setIcon(MaterialIcons::icon(u"quiz", AppColors::white));
    take->setText(buttonText(AppLocalizations::text(u"course_exam_take_btn")));
    take->setCursor(Qt::PointingHandCursor);
    connect(take, &QPushButton::clicked, this, &PlayerLecturesPanel::_openExam);
    column->addSpacing(6);
    column->addWidget(take);
    outer->addWidget(card);
    return holder;
}

void PlayerLecturesPanel::_openExam()
{
    // Pausing sends a progress report; coming back does not resume.
    if (m_viewModel->isPlaying())
        m_viewModel->togglePlayPause();
    // Calls a copy, so the running function stays alive even if the handler replaces onOpenExam.
    // If none is set, the lesson is still paused but nothing opens.
    if (const std::function<void()> open = onOpenExam)
        open();
}
