/*
 * Joins a tab bar and a widget stack so that one index selects both, and hands the same view model
 * to the four panels. A tab press and a call from outside both go through setCurrentTab(), which
 * moves bar and stack together and reports the change. applyState() refreshes every panel, hidden
 * ones too, so switching tabs needs no refresh of its own.
 */
#include "presentation/views/player/player_course_workspace.h"

#include "core/localization/app_localizations.h"
#include "presentation/views/player/player_chat_panel.h"
#include "presentation/views/player/player_lectures_panel.h"
#include "presentation/views/player/player_notes_panel.h"
#include "presentation/views/player/player_qa_panel.h"
#include "presentation/widgets/keyed_tab_bar.h"

#include <QBoxLayout>
#include <QEvent>
#include <QStackedWidget>

using namespace Qt::StringLiterals;

namespace {

struct TabLook {
    const char16_t *key;
    const char16_t *textKey;
    const char16_t *glyph;
};

// The position in this table is the tab index: it must match the Tab enum, tabCount and the order
// in which the panels join the stack. Swapping two rows here alone would put a tab's text above
// another tab's panel.
constexpr TabLook tabLooks[] = {
    {u"player_tab_lectures", u"tab_lectures", u"playlist_play"},
    {u"player_tab_chat", u"tab_chat", u"chat"},
    {u"player_tab_notes", u"tab_notes", u"edit_note"},
    {u"player_tab_qa", u"tab_qa", u"forum"},
};

} // namespace

PlayerCourseWorkspace::PlayerCourseWorkspace(LearningPlayerViewModel *viewModel, QWidget *parent) : QWidget(parent)
{
    setObjectName(u"player_course_workspace"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_tabs = new KeyedTabBar(KeyedTabBar::Shape::IconAbove, this);
    m_tabs->setObjectName(u"player_tab_bar"_s);
    for (const TabLook &look : tabLooks)
        m_tabs->addTab(QString::fromUtf16(look.key), QString::fromUtf16(look.glyph));
    column->addWidget(m_tabs);

    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(u"player_tab_contents"_s);
    m_lectures = new PlayerLecturesPanel(viewModel, m_stack);
    m_chat = new PlayerChatPanel(viewModel, m_stack);
    m_notes = new PlayerNotesPanel(viewModel, m_stack);
    m_qa = new PlayerQaPanel(viewModel, m_stack);
    for (QWidget *panel : std::initializer_list<QWidget *>{m_lectures, m_chat, m_notes, m_qa})
        m_stack->addWidget(panel);
    column->addWidget(m_stack, 1);

    connect(m_tabs, &KeyedTabBar::currentChanged, this, &PlayerCourseWorkspace::setCurrentTab);
    _retranslate();
}

QAbstractButton *PlayerCourseWorkspace::tabButton(int tab) const
{
    return m_tabs->tab(tab);
}

void PlayerCourseWorkspace::applyState()
{
    m_lectures->applyState();
    m_chat->applyState();
    m_notes->applyState();
    m_qa->applyState();
}

int PlayerCourseWorkspace::currentTab() const
{
    return m_stack->currentIndex();
}

// Ignores an index outside 0 to 3. The stack decides whether anything changed, so
// currentTabChanged goes out once per change even if setting the bar's index calls back into this
// method: the inner call switches the stack and the outer one then returns early.
void PlayerCourseWorkspace::setCurrentTab(int tab)
{
    if (tab < 0 || tab >= tabCount)
        return;
    m_tabs->setCurrentIndex(tab);
    if (m_stack->currentIndex() == tab)
        return;
    m_stack->setCurrentIndex(tab);
    emit currentTabChanged(tab);
}

void PlayerCourseWorkspace::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        _retranslate();
}

void PlayerCourseWorkspace::_retranslate()
{
    for (int i = 0; i < tabCount; ++i)
        m_tabs->setTabText(i, AppLocalizations::text(QStringView(tabLooks[i].textKey)));
}
