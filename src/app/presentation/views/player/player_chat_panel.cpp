/*
 * Builds the instructor header, the scrolling message column and the composer once, then keeps
 * them in step with the view model. applyState() is the way in for data: it refreshes the tag
 * button's text, compares the chat entries and language with the snapshot in m_shown, and replaces
 * the bubbles only when they differ. User actions run the other way: sending, retrying and jumping
 * call the view model and add nothing to the list here, so their outcome shows at a later
 * applyState(). A language change drops the snapshot to force new bubbles.
 */
#include "presentation/views/player/player_chat_panel.h"

#include "core/constants/app_colors.h"
#include "core/localization/app_localizations.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/views/player/player_chat_bubble.h"
#include "presentation/views/player/player_panel_parts.h"
#include "presentation/widgets/avatar_badge.h"
#include "presentation/widgets/decorations.h"
#include "presentation/widgets/eliding_label.h"
#include "presentation/widgets/text_field.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

constexpr int avatarSize = 40;
constexpr int dotSize = 10;

} // namespace

// Creates the widgets and their fixed wiring; the message list stays empty until the first
// applyState(). The view model must not be null, as the closing _retranslate() already reads the
// course from it, and it must outlive the use of this panel, which keeps only the pointer.
PlayerChatPanel::PlayerChatPanel(LearningPlayerViewModel *viewModel, QWidget *parent)
    : QWidget(parent), m_viewModel(viewModel)
{
    setObjectName(u"player_chat_panel"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The instructor.
    auto *header = new QWidget(this);
    header->setObjectName(u"player_chat_header"_s);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(14, 12, 14, 12);
    headerRow->setSpacing(10);
    auto *avatarHolder = new QWidget(header);
    avatarHolder->setFixedSize(avatarSize, avatarSize);
    m_avatar = new AvatarBadge(avatarSize, avatarHolder);
    auto *dot = new QFrame(avatarHolder);
    dot->setObjectName(u"player_chat_presence_dot"_s);
    dot->setFixedSize(dotSize, dotSize);
    // Placed by hand, since the holder has no layout: 40 - 10 = 30, so the dot covers pixels 30 to
    // 39 both ways, the avatar's bottom right corner. It is created after the avatar and therefore
    // lies on top of it.
    dot->move(avatarSize - dotSize, avatarSize - dotSize);
    // A radius of half the size (5) makes the square frame a circle, and the border in the panel's
    // background colour looks like a gap between dot and avatar.
    dot->setStyleSheet(
        u"background: %1; border: 2px solid %2; border-radius: %3px;"_s.arg(AppColors::css(AppColors::success),
            AppColors::css(playerpanel::panelBackground), QString::number(dotSize / 2)));
    headerRow->addWidget(avatarHolder);
    auto *who = new QVBoxLayout;
    who->setSpacing(2);
    auto *nameRow = new QHBoxLayout;
    nameRow->setSpacing(4);
    m_name = new ElidingLabel(header);
    m_name->setObjectName(u"player_chat_instructor_name"_s);
    m_name->setFont(AppTheme::current().body(14, 700).font);
    nameRow->addWidget(m_name, 1);
    nameRow->addWidget(decorativeGlyph(header, u"verified"_s, 16, AppColors::highlight));
    nameRow->addStretch(0);
    who->addLayout(nameRow);
    m_role = playerpanel::text(header, 11, 400, AppColors::textMuted);
    who->addWidget(m_role);
    headerRow->addLayout(who, 1);
    column->addWidget(header);
    column->addWidget(hairlineDivider(this));

    // The messages.
    m_scroll = new QScrollArea(this);
    // The content takes the viewport's width, which it needs because the horizontal scroll bar is
    // switched off.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(m_scroll);
    content->setObjectName(u"player_chat_messages"_s);
    auto *contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(14, 12, 14, 12);
    contentColumn->setSpacing(0);
    // The rows get a layout of their own, with the stretch outside it, so that a rebuild can empty
    // m_list without losing the stretch that holds a short chat at the top.
    m_list = new QVBoxLayout;
    m_list->setSpacing(10);
    contentColumn->addLayout(m_list);
    contentColumn->addStretch(1);
    m_scroll->setWidget(content);
    column->addWidget(m_scroll, 1);

    // The composer.
    column->addWidget(hairlineDivider(this));
    auto *composer = new QWidget(this);
    composer->setObjectName(u"player_chat_composer"_s);
    auto *composerColumn = new QVBoxLayout(composer);
    composerColumn->setContentsMargins(14, 8, 14, 12);
    composerColumn->setSpacing(6);
    auto *tagRow = new QHBoxLayout;
    tagRow->setSpacing(8);
    m_tag = playerpanel::linkButton(composer, u"player_chat_tag_btn"_s);
    m_tag->setIcon(MaterialIcons::icon(u"timer", AppColors::highlight));
    connect(m_tag, &QPushButton::clicked, this, &PlayerChatPanel::_tagPosition);
    tagRow->addWidget(m_tag);
    tagRow->addStretch(1);
    m_caption = playerpanel::text(composer, 11, 400, AppColors::textMuted);
    tagRow->addWidget(m_caption);
    composerColumn->addLayout(tagRow);
    auto *inputRow = new QHBoxLayout;
    inputRow->setSpacing(8);
    m_input = new TextField(composer);
    m_input->setObjectName(u"player_chat_input"_s);
    connect(m_input, &QLineEdit::returnPressed, this, &PlayerChatPanel::_send);
    inputRow->addWidget(m_input, 1);
    m_send = new QToolButton(composer);
    m_send->setObjectName(u"player_chat_send_btn"_s);
    m_send->setIconSize(QSize(20, 20));
    m_send->setMinimumSize(44, 44);
    m_send->setCursor(Qt::PointingHandCursor);
    // The radius of 22 is half the 44 minimum, so the button is round at that size; a larger
    // minimum needs a larger radius.
    m_send->setStyleSheet(u"QToolButton { background: %1; border-radius: 22px; }"
                          "QToolButton:hover { background: %2; }"
                          "QToolButton:focus { border: 2px solid %3; }"_s.arg(AppColors::css(AppColors::primary),
                              AppColors::css(AppColors::accent), AppColors::css(AppColors::highlight)));
    connect(m_send, &QToolButton::clicked, this, &PlayerChatPanel::_send);
    inputRow->addWidget(m_send);
    composerColumn->addLayout(inputRow);
    column->addWidget(composer);
    // Has to come after all the widgets exist, as it writes to the avatar, labels, input and send
    // button without null checks.
    _retranslate();
}

QString PlayerChatPanel::instructorName() const
{
    return m_viewModel->course().localizedInstructor(lang::isArabic());
}

// Searches the content widget's descendants instead of m_list, because each bubble sits in a row
// layout of its own and is not a direct item of the list.
QList<PlayerChatBubble *> PlayerChatPanel::bubbles() const
{
    return m_scroll->widget()->findChildren<PlayerChatBubble *>();
}

// Can be called often: without a change it only builds the tag text and a snapshot to compare. The
// tag text is handled apart from the snapshot because the position moves on while the chat stays
// the same, and that must not rebuild the bubbles.
void PlayerChatPanel::applyState()
{
    const QString tag = lang::pick(u"Tag @ "_s, u"إدراج التوقيت @ "_s) + playerpanel::positionText(*m_viewModel);
    if (m_tag->text() != tag)
        m_tag->setText(tag);
    // The language is part of the snapshot because a bubble receives it only in its constructor;
    // an existing one is replaced, not updated.
    Shown next{m_viewModel->creatorChatEntries(), lang::isArabic()};
    if (m_shown && *m_shown == next)
        return;
    // Stored before the rebuild, which reads its entries from m_shown.
    m_shown = std::move(next);
    _rebuildMessages();
}

void PlayerChatPanel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        _retranslate();
        // With no snapshot the comparison in applyState() cannot match, so the bubbles are made
        // anew even if the entries are equal.
        m_shown.reset();
        applyState();
    }
}

void PlayerChatPanel::_retranslate()
{
    const QString name = instructorName();
    // Takes the first whole character: a surrogate pair is two QChars, and cutting it in half
    // would leave an invalid letter. "sara" gives "S", and an empty name gives "C"; the empty test
    // has to come first, as at(0) needs at least one character.
    const QString letter = name.isEmpty() ? u"C"_s : name.left(name.at(0).isHighSurrogate() ? 2 : 1).toUpper();
    m_avatar->setAvatar(AppColors::accent, letter);
    m_name->setText(name);
    m_role->setText(AppLocalizations::text(u"player_creator_role"));
    m_caption->setText(lang::pick(u"Direct to Course Creator"_s, u"مباشرةً إلى مدرب الدورة"_s));
    const QString first = playerpanel::firstWord(name);
    m_input->setPlaceholderText(lang::pick(u"Ask "_s, u"اسأل "_s) + first + u"..."_s);
    const QString sendTip = lang::pick(u"Send message"_s, u"إرسال الرسالة"_s);
    m_send->setToolTip(sendTip);
    m_send->setAccessibleName(sendTip);
    m_send->setIcon(MaterialIcons::icon(u"send", AppColors::white));
}

// Requires m_shown to be set. The old bubbles are discarded, so the place of the keyboard focus is
// noted before clearing and given back once the new ones are in the layout.
void PlayerChatPanel::_rebuildMessages()
{
    QWidget *content = m_scroll->widget();
    const QStringList focused = playerpanel::focusPath(content);
    playerpanel::clearLayout(m_list);
    for (const LearningPlayerViewModel::CreatorChatEntry &entry : m_shown->entries) {
        auto *bubble = new PlayerChatBubble(entry, m_shown->isAr, content);
        connect(bubble, &PlayerChatBubble::seekRequested, this,
            [this](qint64 seconds) { m_viewModel->seekToSeconds(seconds); });
        connect(bubble, &PlayerChatBubble::retryRequested, this,
            [this](quint64 localId) { m_viewModel->retryCreatorMessage(localId); });
        // QHBoxLayout mirrors itself in right-to-left layouts, so a stretch before the bubble
        // pushes it to the end side and one after it to the start side in both languages.
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        // The instructor on the start side, the viewer on the end side.
        if (!entry.message.isFromInstructor())
            row->addStretch(1);
        row->addWidget(bubble);
        if (entry.message.isFromInstructor())
            row->addStretch(1);
        m_list->addLayout(row);
    }
    playerpanel::restoreFocus(content, focused);
}

// Serves both Enter and the send button. Trimming is only for the blank test: " hi " is passed on
// with its spaces. The text is copied before the input is cleared, as it is still needed for the
// call after that.
void PlayerChatPanel::_send()
{
    const QString text = m_input->text();
    if (text.trimmed().isEmpty())
        return;
    m_input->clear();
    m_viewModel->sendQuestionToCreator(text);
}

// With the position text "02:15" the input "Why?" becomes "[@ 02:15] Why?", and pressing again at
// the same position leaves it unchanged because the text already starts with that prefix.
void PlayerChatPanel::_tagPosition()
{
    const QString prefix = u"[@ "_s + playerpanel::positionText(*m_viewModel) + u"] "_s;
    const QString text = m_input->text();
    if (!text.startsWith(prefix))
        m_input->setText(prefix + text);
    // Done even when no tag was added, so the user can go on typing after pressing the button.
    m_input->setFocus();
}
