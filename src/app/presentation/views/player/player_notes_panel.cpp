/*
 * Shows the view model's notes and hands saves, seeks and retries back to it. The constructor
 * builds the fixed parts once; applyState then pulls the position and the notes, and the cards are
 * made anew only when the snapshot in m_shown differs. The handlers call the view model and leave
 * the list alone, so a change appears with the next applyState. The bookmark label has no text
 * until applyState has run for the first time.
 */
#include "presentation/views/player/player_notes_panel.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/views/player/player_note_card.h"
#include "presentation/views/player/player_panel_parts.h"
#include "presentation/widgets/decorations.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>

using namespace Qt::StringLiterals;

PlayerNotesPanel::PlayerNotesPanel(LearningPlayerViewModel *viewModel, QWidget *parent)
    : QWidget(parent), m_viewModel(viewModel)
{
    setObjectName(u"player_notes_panel"_s);
    // The rule is set on the panel and reaches the cards below it by class name, so renaming
    // PlayerNoteCard without changing this string drops the focus border.
    setStyleSheet(u"PlayerNoteCard:focus { border: 1px solid %1; }"_s.arg(AppColors::css(AppColors::highlight)));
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

    QFrame *composer = playerpanel::card(content, u"player_note_composer"_s);
    auto *composerColumn = new QVBoxLayout(composer);
    composerColumn->setContentsMargins(12, 12, 12, 12);
    composerColumn->setSpacing(8);
    auto *bookmarkRow = new QHBoxLayout;
    bookmarkRow->setSpacing(6);
    bookmarkRow->addWidget(decorativeGlyph(composer, u"bookmark"_s, 16, AppColors::accent));
    m_bookmark = playerpanel::text(composer, 12, 600, AppColors::textPrimary);
    m_bookmark->setObjectName(u"player_note_bookmark_label"_s);
    bookmarkRow->addWidget(m_bookmark, 1);
    composerColumn->addLayout(bookmarkRow);

    m_input = new QPlainTextEdit(composer);
    m_input->setObjectName(u"player_note_input"_s);
    // Without this, Tab would type a tab character and could not move the focus on to the save
    // button.
    m_input->setTabChangesFocus(true);
    const QFontMetrics metrics(m_input->font());
    // With a line spacing of 17 this gives 17 * 2 + 22 + 4 = 60 pixels. It is worked out once,
    // from the font the input has at this point.
    m_input->setFixedHeight(metrics.lineSpacing() * inputLines + 2 * 11 + 4);
    composerColumn->addWidget(m_input);

    m_save = new QPushButton(composer);
    m_save->setObjectName(u"player_note_save_btn"_s);
    m_save->setProperty("variant", u"primary"_s);
    m_save->setCursor(Qt::PointingHandCursor);
    m_save->setIcon(MaterialIcons::icon(u"bookmark_add", AppColors::white));
    connect(m_save, &QPushButton::clicked, this, &PlayerNotesPanel::_save);
    composerColumn->addWidget(m_save);
    column->addWidget(composer);

    column->addWidget(hairlineDivider(content));
    m_list = playerpanel::emptyLineAndList(content, column, u"player_notes_empty"_s, &m_empty);
    m_scroll->setWidget(content);
    outer->addWidget(m_scroll);
    // Comes last because it writes to the input, the save button and the empty line, which must
    // exist by then.
    _retranslate();
}

QString PlayerNotesPanel::bookmarkText() const
{
    return m_bookmark->text();
}

QList<PlayerNoteCard *> PlayerNotesPanel::cards() const
{
    return playerpanel::widgetsIn<PlayerNoteCard>(m_list);
}

void PlayerNotesPanel::applyState()
{
    // The position is kept out of Shown, so playback moves this label without rebuilding the
    // cards.
    const QString bookmark =
        lang::pick(u"Bookmark @ "_s, u"إشارة مرجعية @ "_s) + playerpanel::positionText(*m_viewModel);
    if (m_bookmark->text() != bookmark)
        m_bookmark->setText(bookmark);

    Shown next{m_viewModel->notes(), {}, lang::isArabic()};
    next.deliveries.reserve(next.notes.size());
    // Fills deliveries in the order of notes, so index i means the same note in both. A note that
    // goes from Pending to Failed with its text unchanged still makes the snapshots differ.
    for (const LectureNoteModel &note : next.notes)
        next.deliveries.push_back(m_viewModel->noteDelivery(note.id()));
    // Returning here keeps the existing cards, and with them the focus and a half-finished click.
    if (m_shown && *m_shown == next)
        return;
    m_shown = std::move(next);
    _rebuildList();
}

void PlayerNotesPanel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        _retranslate();
        // Forces the rebuild even if the snapshot would compare equal, as the cards fetch their
        // texts only when they are made.
        m_shown.reset();
        applyState();
    }
}

void PlayerNotesPanel::_retranslate()
{
    m_input->setPlaceholderText(
        lang::pick(u"Type your lecture note or bookmark..."_s, u"اكتب ملاحظتك أو إشارتك المرجعية على المحاضرة..."_s));
    m_save->setText(lang::pick(u"Save Note"_s, u"حفظ الملاحظة"_s));
    m_empty->setText(
        lang::pick(u"No notes added for this lecture yet."_s, u"لم تتم إضافة ملاحظات لهذه المحاضرة بعد."_s));
}

void PlayerNotesPanel::_rebuildList()
{
    // Must be read before the cards go. With the focus on the retry button of note 7 the path is
    // "player_note_card_7", "player_note_retry_btn"; if the new card has no such button, the focus
    // is not set again.
    const QStringList focused = playerpanel::focusPath(m_scroll->widget());
    playerpanel::clearLayout(m_list);
    QWidget *content = m_scroll->widget();
    // Needs a filled m_shown; applyState sets it just before the call.
    const Shown &shown = *m_shown;
    m_empty->setVisible(shown.notes.empty());
    for (size_t i = 0; i < shown.notes.size(); ++i) {
        auto *card = new PlayerNoteCard(shown.notes[i], shown.deliveries[i], shown.isAr, content);
        connect(card, &PlayerNoteCard::seekRequested, this,
            [this](qint64 seconds) { m_viewModel->seekToSeconds(seconds); });
        connect(
            card, &PlayerNoteCard::retryRequested, this, [this](const QString &id) { m_viewModel->retryNoteSave(id); });
        m_list->addWidget(card);
    }
    playerpanel::restoreFocus(content, focused);
}

void PlayerNotesPanel::_save()
{
    // Taken before the clear, which empties the field. The text is passed on untested, so blank
    // input is left to the view model.
    const QString text = m_input->toPlainText();
    m_input->clear(); // also a blank input
    m_viewModel->addNoteAtCurrentPosition(text);
}
