/*
 * Puts a page body into one of two frames chosen by width: sidebar and command bar, or app bar,
 * bottom bar and drawer. setInput() stores the input, _applyInput() derives m_facts from it and
 * hands them to the parts that exist; user actions travel back through private slots to the
 * input's callbacks. _applyFrame() runs on resizes and swaps the parts when the width crosses into
 * the other frame. Parts can be made late, so their members may be null until _buildParts() or
 * _buildDrawer() has run. Both search fields mirror one shared SearchController.
 */
#include "presentation/widgets/adaptive_scaffold.h"

#include "core/constants/app_colors.h"
#include "core/navigation/bottom_navigation.h"
#include "core/services/first_frame_gate.h"
#include "core/services/system_menu_service.h"
#include "presentation/pages/page_task.h"
#include "presentation/widgets/bottom_nav_bar.h"
#include "presentation/widgets/command_bar.h"
#include "presentation/widgets/decorations.h"
#include "presentation/widgets/desktop_sidebar.h"
#include "presentation/widgets/focus_regions.h"
#include "presentation/widgets/global_search_field.h"
#include "presentation/widgets/narrow_app_bar.h"
#include "presentation/widgets/navigation_drawer.h"
#include "presentation/widgets/search_controller.h"
#include "presentation/widgets/text_field.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Calls a copy of a callback: the call may hand the scaffold a new input, which replaces the
// original while it runs.
template <typename F, typename... Args>
void invoke(const F &callback, Args &&...args)
{
    // A callback the input leaves unset is skipped here, so the slots below can call it without a
    // test.
    if (!callback)
        return;
    const F copy = callback;
    copy(std::forward<Args>(args)...);
}

constexpr int edgeZone = 16;     // how near the start edge a drag must begin
constexpr int edgeDistance = 24; // how far inward it must go to open the drawer

} // namespace

AdaptiveScaffold::AdaptiveScaffold(QWidget *body, QWidget *parent) : QWidget(parent), m_body(body)
{
    setObjectName(u"adaptive_scaffold"_s);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"QWidget#adaptive_scaffold { background: %1; }"_s.arg(AppColors::css(AppColors::background)));
    m_ownSearch = new SearchController(this);
    FirstFrameGate &gate = FirstFrameGate::instance();
    _build(gate.isOpen());
    // With the gate open the parts already exist: they are wired, filled with text and facts, and
    // the frame is applied without waiting for a resize.
    if (gate.isOpen()) {
        _wireParts();
        _attachSearchController();
        _applyInput();
        _applyFrame();
        return;
    }
    // No part exists yet, so these two calls only attach the controller and compute m_facts, which
    // _buildParts() later hands to the parts it makes.
    _attachSearchController();
    _applyInput();
    // Before the app's first frame: the frame is chosen (and its parts made) at the first resize,
    // which comes before the first paint; the other parts once that frame is on screen.
    connect(&gate, &FirstFrameGate::opened, this, &AdaptiveScaffold::_buildAllParts, Qt::SingleShotConnection);
}

AdaptiveScaffold::~AdaptiveScaffold()
{
    // The filter sits on the application, not on this widget, and is there only while the narrow
    // frame is applied.
    if (m_edgeFilterInstalled)
        qApp->removeEventFilter(this);
}

void AdaptiveScaffold::_build(bool allParts)
{
    // The frame around the body. The parts go into it in the order of the focus chain when all are
    // made now; later (_buildParts) each goes to its place: the sidebar before the divider, the
    // command bar and the app bar above the top divider, the bottom bar last.
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    if (allParts)
        _makeSidebar();
    m_sidebarDivider = hairlineDivider(this, Qt::Vertical);
    m_row->addWidget(m_sidebarDivider);

    auto *content = new QWidget(this);
    content->setObjectName(u"scaffold_content"_s);
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    if (allParts) {
        _makeCommandBar();
        _makeAppBar();
    }
    m_topDivider = hairlineDivider(content);
    m_column->addWidget(m_topDivider);
    // Without a body an empty widget takes its place, so the layout and the focus regions have
    // something to work with.
    if (!m_body)
        m_body = new QWidget;
    m_body->setParent(content);
    m_body->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_column->addWidget(m_body, 1);
    if (allParts)
        _makeBottomBar();
    m_row->addWidget(content, 1);
    if (allParts)
        m_drawer = new NavigationDrawer(this);

    // The search shortcut covers the whole window, pages included.
    for (QShortcut **shortcut : {&m_ctrlK, &m_metaK}) {
        // On macOS Qt reports the Command key as Control and the Control key as Meta, so with the
        // two shortcuts either key works there.
        const QKeyCombination keys = shortcut == &m_ctrlK ? QKeyCombination(Qt::ControlModifier, Qt::Key_K)
                                                          : QKeyCombination(Qt::MetaModifier, Qt::Key_K);
        *shortcut = new QShortcut(QKeySequence(keys), this);
        (*shortcut)->setContext(Qt::WindowShortcut);
        (*shortcut)->setAutoRepeat(true);
        connect(*shortcut, &QShortcut::activated, this, &AdaptiveScaffold::focusGlobalSearch);
    }
}

void AdaptiveScaffold::_makeSidebar()
{
    m_sidebar = new DesktopSidebar(this);
    m_row->insertWidget(0, m_sidebar);
}

void AdaptiveScaffold::_makeCommandBar()
{
    m_commandBar = new CommandBar(m_column->parentWidget());
    m_column->insertWidget(0, m_commandBar);
}

void AdaptiveScaffold::_makeAppBar()
{
    m_appBar = new NarrowAppBar(m_column->parentWidget());
    // Below the command bar if that exists, otherwise at the top. A command bar made later is
    // inserted at 0 and pushes this one to 1, so the order is the same whichever frame was built
    // first.
    m_column->insertWidget(m_commandBar ? 1 : 0, m_appBar);
}

void AdaptiveScaffold::_makeBottomBar()
{
    m_bottomBar = new BottomNavBar(m_column->parentWidget());
    m_column->addWidget(m_bottomBar);
}

void AdaptiveScaffold::_buildAllParts()
{
    // Each of these calls skips what is already there: the frame built at the first resize is left
    // alone, and just the other frame and the drawer are added.
    _buildParts(Frame::Desktop);
    _buildParts(Frame::Narrow);
    _buildDrawer();
}

void AdaptiveScaffold::_buildDrawer()
{
    // Both the opening of the gate and openDrawer() can come here first; the later call finds the
    // drawer and must not make or wire a second one.
    if (m_drawer)
        return;
    m_drawer = new NavigationDrawer(this);
    _wireDrawer();
    m_drawer->setFacts(m_facts);
}

// Makes the parts of one frame if they are missing and brings them up to date. They missed the
// earlier facts and search text, so both are handed over here; otherwise a frame made late would
// show blank parts until the next input.
void AdaptiveScaffold::_buildParts(Frame frame)
{
    // A part made while the other frame shows stays hidden; _applyFrame shows the parts of its frame.
    const bool shown = m_frameApplied && m_frame == frame;
    // Testing the sidebar is enough, as the command bar is made in the same branch; the app bar
    // stands for the bottom bar in the same way. Code elsewhere relies on these pairs and checks
    // one member for both.
    if (frame == Frame::Desktop && !m_sidebar) {
        _makeSidebar();
        _makeCommandBar();
        m_sidebar->setVisible(shown);
        m_commandBar->setVisible(shown);
        _wireDesktopParts();
        m_sidebar->setFacts(m_facts);
        m_commandBar->setFacts(m_facts);
        m_commandBar->searchField()->setText(_searchController()->text());
        if (m_drawer)
            m_drawer->raise(); // the drawer stays above the frame
    } else if (frame == Frame::Narrow && !m_appBar) {
        _makeAppBar();
        _makeBottomBar();
        m_appBar->setVisible(shown);
        m_bottomBar->setVisible(shown);
        _wireNarrowParts();
        m_appBar->setFacts(m_facts, m_mobileSearchOpen);
        m_bottomBar->setBar(modeRules::bottomNavigationForMode(m_facts.mode), m_facts.languageCode, m_facts.isAr,
            m_facts.selectedIndex);
        m_appBar->searchField()->setText(_searchController()->text());
    }
}

// Used only when the constructor has made all parts. Parts made later are wired by their builders;
// wiring a part in both places would run each callback twice per action.
void AdaptiveScaffold::_wireParts()
{
    _wireDesktopParts();
    _wireNarrowParts();
    _wireDrawer();
}

// The parts' actions, reported through the input's callbacks.
void AdaptiveScaffold::_wireDesktopParts()
{
    connect(m_sidebar, &DesktopSidebar::destinationSelected, this, &AdaptiveScaffold::_select);
    connect(m_sidebar, &DesktopSidebar::switchRole, this, &AdaptiveScaffold::_switchRole);
    connect(m_sidebar, &DesktopSidebar::signIn, this, &AdaptiveScaffold::_signIn);
    connect(m_sidebar, &DesktopSidebar::signOut, this, &AdaptiveScaffold::_signOut);
    connect(m_commandBar, &CommandBar::destinationSelected, this, &AdaptiveScaffold::_select);
    connect(m_commandBar, &CommandBar::switchRole, this, &AdaptiveScaffold::_switchRole);
    connect(m_commandBar, &CommandBar::toggleLocale, this, &AdaptiveScaffold::_toggleLocale);
    connect(m_commandBar, &CommandBar::signOut, this, &AdaptiveScaffold::_signOut);
    connect(m_commandBar, &CommandBar::openPreferences, this, &AdaptiveScaffold::_openPreferences);
    GlobalSearchField *desktopSearch = m_commandBar->searchField();
    connect(desktopSearch, &GlobalSearchField::edited, this, &AdaptiveScaffold::_searchEdited);
    connect(desktopSearch, &GlobalSearchField::submitted, this, &AdaptiveScaffold::_searchSubmitted);
    connect(desktopSearch, &GlobalSearchField::closePressed, this, &AdaptiveScaffold::_searchCleared);
}

void AdaptiveScaffold::_wireNarrowParts()
{
    connect(m_appBar, &NarrowAppBar::openDrawer, this, &AdaptiveScaffold::openDrawer);
    connect(m_appBar, &NarrowAppBar::openSearch, this, &AdaptiveScaffold::_openNarrowSearch);
    connect(m_appBar, &NarrowAppBar::signIn, this, &AdaptiveScaffold::_signIn);
    connect(m_appBar, &NarrowAppBar::destinationSelected, this, &AdaptiveScaffold::_select);
    GlobalSearchField *narrowSearch = m_appBar->searchField();
    connect(narrowSearch, &GlobalSearchField::edited, this, &AdaptiveScaffold::_searchEdited);
    connect(narrowSearch, &GlobalSearchField::submitted, this, &AdaptiveScaffold::_searchSubmitted);
    // Closing the narrow field also puts the field away, while the desktop field is just emptied
    // and keeps the focus.
    connect(narrowSearch, &GlobalSearchField::closePressed, this, &AdaptiveScaffold::_narrowSearchClosed);
    connect(m_bottomBar, &BottomNavBar::destinationChosen, this, &AdaptiveScaffold::_select);
}

void AdaptiveScaffold::_wireDrawer()
{
    connect(m_drawer, &NavigationDrawer::destinationSelected, this, &AdaptiveScaffold::_select);
    connect(m_drawer, &NavigationDrawer::switchRole, this, &AdaptiveScaffold::_switchRole);
    connect(m_drawer, &NavigationDrawer::signIn, this, &AdaptiveScaffold::_signIn);
    connect(m_drawer, &NavigationDrawer::signOut, this, &AdaptiveScaffold::_signOut);
    connect(m_drawer, &NavigationDrawer::toggleLocale, this, &AdaptiveScaffold::_toggleLocale);
}

// ----- Input -----------------------------------------------------------------------------------------

void AdaptiveScaffold::setInput(ScaffoldInput input)
{
    // Stored first, because both calls below read m_input.
    m_input = std::move(input);
    _attachSearchController();
    _applyInput();
}

void AdaptiveScaffold::_applyInput()
{
    // Derived afresh from the whole input, so no fact of an earlier input survives. The open state
    // of the narrow search is not part of the facts and is passed to the app bar separately.
    m_facts = ScaffoldFacts::of(m_input);
    // Every part compares with what it shows and changes only what differs; a part not made yet
    // takes the facts when it is made.
    if (m_sidebar) {
        m_sidebar->setFacts(m_facts);
        m_commandBar->setFacts(m_facts);
    }
    if (m_drawer)
        m_drawer->setFacts(m_facts);
    if (m_appBar) {
        m_appBar->setFacts(m_facts, m_mobileSearchOpen);
        m_bottomBar->setBar(modeRules::bottomNavigationForMode(m_facts.mode), m_facts.languageCode, m_facts.isAr,
            m_facts.selectedIndex);
    }
}

SearchController *AdaptiveScaffold::_searchController() const
{
    // The attached controller, unless the gate has already released it.
    return m_attachedSearch ? m_attachedSearch.data() : m_ownSearch;
}

void AdaptiveScaffold::_attachSearchController()
{
    // The input's controller wins and the scaffold's own one stands in when there is none, so some
    // controller is attached after this call.
    SearchController *controller = m_input.searchController ? m_input.searchController : m_ownSearch;
    if (controller == m_attachedSearch)
        return;
    // Cuts only the text connection of the previous controller; left in place, that controller
    // would go on writing into the fields next to the new one.
    disconnect(m_searchConnection);
    m_attachedSearch = controller;
    m_searchConnection = connect(controller, &SearchController::textChanged, this, &AdaptiveScaffold::_showSearchText);
    // The signal reports later changes only, so the text the new controller already holds is shown
    // here.
    _showSearchText(controller->text());
}

// Typing comes back through here: _searchEdited() writes to the controller, whose signal sets the
// text of both fields. That keeps the hidden frame's field in step for the next change of frame.
void AdaptiveScaffold::_showSearchText(const QString &text)
{
    // Both fields show the controller's text; a field that already shows it is left alone.
    if (m_commandBar)
        m_commandBar->searchField()->setText(text);
    if (m_appBar)
        m_appBar->searchField()->setText(text);
}

// ----- Frames ----------------------------------------------------------------------------------------

void AdaptiveScaffold::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _applyFrame();
    // The drawer lies over the frame and is in no layout, so its size has to follow the scaffold
    // by hand.
    if (m_drawer && m_drawer->isVisible())
        m_drawer->setGeometry(rect());
}

void AdaptiveScaffold::_applyFrame()
{
    const Frame frame = frameForWidth(width());
    // A resize that stays within the same frame ends here. The first call goes on whatever m_frame
    // holds, because nothing has been applied yet.
    if (m_frameApplied && frame == m_frame)
        return;
    // Runs before m_frame changes, so parts made now start hidden and are shown further down with
    // the rest of their frame.
    _buildParts(frame);
    // A search field that has the focus hands it to the other frame's field.
    QWidget *focus = QApplication::focusWidget();
    // Has to be noted before the loop below clears the focus, or the hand-over at the end would
    // have nothing to go by.
    const bool searchFocused = focus &&
        ((m_commandBar && focus == m_commandBar->searchField()->edit()) ||
            (m_appBar && focus == m_appBar->searchField()->edit()));
    // Focus inside a part that goes away is let go first, so that Qt does not move it anywhere.
    for (QWidget *part : {static_cast<QWidget *>(m_sidebar), static_cast<QWidget *>(m_commandBar),
             static_cast<QWidget *>(m_appBar), static_cast<QWidget *>(m_bottomBar), static_cast<QWidget *>(m_drawer)}) {
        if (focus && part && part->isAncestorOf(focus))
            focus->clearFocus();
    }

    // Set before the hand-over of the focus below, since visibleSearchField() decides by these two
    // members.
    m_frameApplied = true;
    m_frame = frame;
    const bool desktop = frame == Frame::Desktop;
    m_sidebarDivider->setVisible(desktop);
    m_topDivider->setVisible(desktop);
    if (m_sidebar) {
        m_sidebar->setVisible(desktop);
        m_commandBar->setVisible(desktop);
    }
    if (m_appBar) {
        m_appBar->setVisible(!desktop);
        m_bottomBar->setVisible(!desktop);
    }
    // The drawer belongs to the narrow frame; left open, it would cover the desktop one.
    if (desktop && m_drawer)
        m_drawer->dismiss();

    // The drawer can be dragged in from the start edge of the narrow frame.
    if (!desktop && !m_edgeFilterInstalled) {
        // Installed on the application because mouse events go to the child under the pointer and
        // may never reach the scaffold itself.
        qApp->installEventFilter(this);
        m_edgeFilterInstalled = true;
    } else if (desktop && m_edgeFilterInstalled) {
        qApp->removeEventFilter(this);
        m_edgeFilterInstalled = false;
        // Forgets a drag that was under way, so it cannot be continued after a return to the
        // narrow frame.
        m_edgeDragStart.reset();
    }

    if (searchFocused) {
        // Going to the narrow frame with its search closed gives null here, and the focus is
        // simply dropped.
        if (GlobalSearchField *field = visibleSearchField())
            field->focusField();
    }
}

GlobalSearchField *AdaptiveScaffold::visibleSearchField() const
{
    // Null when the facts show no search, before the first frame is applied, and on the narrow
    // frame while its search is closed; callers have to test the result.
    if (!m_facts.showsSearch)
        return nullptr;
    if (!m_frameApplied)
        return nullptr;
    // The bar needs no null check: _applyFrame() builds the parts of a frame before it makes that
    // frame the current one.
    if (m_frame == Frame::Desktop)
        return m_commandBar->searchField();
    return m_mobileSearchOpen ? m_appBar->searchField() : nullptr;
}

bool AdaptiveScaffold::isDrawerOpen() const
{
    return m_drawer && m_drawer->isOpen();
}

void AdaptiveScaffold::openDrawer()
{
    // Ignored on the desktop frame and before any frame is applied. The drawer may not exist yet
    // if the user asks for it before the gate opens, so it is made on demand.
    if (m_frameApplied && m_frame == Frame::Narrow) {
        _buildDrawer();
        m_drawer->open();
    }
}

void AdaptiveScaffold::closeDrawer()
{
    if (m_drawer)
        m_drawer->close();
}

void AdaptiveScaffold::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        _applyInput(); // the facts carry the language: every part re-applies its texts
}

// ----- Keyboard --------------------------------------------------------------------------------------

void AdaptiveScaffold::focusGlobalSearch()
{
    if (!m_facts.showsSearch)
        return;
    // Set on the desktop frame as well, where it changes nothing visible; if the window is
    // narrowed later, the app bar then shows its search field and can take over the focus.
    if (!m_mobileSearchOpen) {
        m_mobileSearchOpen = true;
        _applyInput();
    }
    // Once the frame has been laid out with the field on screen.
    QTimer::singleShot(0, this, [this] {
        if (GlobalSearchField *field = visibleSearchField())
            field->focusField();
    });
}

// Moves the focus through the regions of the current frame in reading order, for example app bar,
// body, bottom bar. While the drawer is open its panel is the only region offered, so the page it
// covers is left out. If no region takes the focus, Qt's own chain decides.
bool AdaptiveScaffold::focusNextPrevChild(bool next)
{
    if (!m_frameApplied)
        return QWidget::focusNextPrevChild(next);
    QList<FocusRegion> regions;
    if (isDrawerOpen())
        regions = {{m_drawer->panel()}};
    else if (m_frame == Frame::Desktop)
        regions = {{m_sidebar}, {m_commandBar}, {m_body, FocusOrder::Chain}};
    else
        regions = {{m_appBar}, {m_body, FocusOrder::Chain}, {m_bottomBar}};
    if (focusregions::moveFocus(regions, next))
        return true;
    return QWidget::focusNextPrevChild(next);
}

bool AdaptiveScaffold::eventFilter(QObject *watched, QEvent *event)
{
    // The start-edge drag of the narrow frame: watched, never consumed.
    const QEvent::Type type = event->type();
    // This runs for events of the whole application, so everything but three mouse events on
    // widgets is let through first. The check also makes the cast to QMouseEvent below valid.
    if ((type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease) ||
        !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    // Other windows of the application send their events here too; only this scaffold and the
    // widgets inside it count.
    if (m_frame != Frame::Narrow || isDrawerOpen() || !(widget == this || isAncestorOf(widget)))
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    // The event's own position is relative to the widget that received it, so the global one is
    // mapped into the scaffold.
    const QPoint at = mapFromGlobal(mouse->globalPosition().toPoint());
    // Distance from the start edge in either direction: in right-to-left, with a width of 400, x =
    // 395 gives 400 - 1 - 395 = 4.
    const int fromStart = isRightToLeft() ? width() - 1 - at.x() : at.x();
    if (type == QEvent::MouseButtonPress) {
        // Presses on the app bar or the bottom bar do not begin a drag. Both bars exist here,
        // because the filter is installed after the narrow frame has been built.
        const bool inBody = at.y() >= m_appBar->geometry().bottom() && at.y() < height() - m_bottomBar->height();
        // A left press less than 16 from the edge arms the drag; another press disarms it, so an
        // old start point is not carried over.
        if (mouse->button() == Qt::LeftButton && fromStart < edgeZone && inBody)
            m_edgeDragStart = at;
        else
            m_edgeDragStart.reset();
    } else if (type == QEvent::MouseMove && m_edgeDragStart) {
        const int startFromEdge = isRightToLeft() ? width() - 1 - m_edgeDragStart->x() : m_edgeDragStart->x();
        // Measured from where the press was, not from the edge: a press at 10 opens the drawer
        // once the pointer reaches 34.
        if (fromStart - startFromEdge >= edgeDistance) {
            // Cleared before opening, so the moves that follow in the same drag do not open the
            // drawer again.
            m_edgeDragStart.reset();
            openDrawer();
        }
    } else if (type == QEvent::MouseButtonRelease) {
        m_edgeDragStart.reset();
    }
    return false;
}

// ----- Actions ---------------------------------------------------------------------------------------

void AdaptiveScaffold::_select(int navigationIndex)
{
    invoke(m_input.onDestinationSelected, navigationIndex);
}

void AdaptiveScaffold::_switchRole(const QString &mode)
{
    invoke(m_input.onSwitchRole, mode);
}

void AdaptiveScaffold::_signIn()
{
    invoke(m_input.onSignInClick);
}

void AdaptiveScaffold::_signOut()
{
    invoke(m_input.onSignOut);
}

void AdaptiveScaffold::_toggleLocale()
{
    invoke(m_input.onToggleLocale);
}

void AdaptiveScaffold::_openPreferences()
{
    // The input's own handler comes first; without one the system settings dialog is shown. The
    // command bar is not null here, since this slot is reached only through its signal.
    if (m_input.onOpenPreferences)
        invoke(m_input.onOpenPreferences, static_cast<QWidget *>(m_commandBar));
    else
        SystemMenuService::showSettingsDialog(m_commandBar);
}

void AdaptiveScaffold::_searchEdited(const QString &text)
{
    // The search callback may take the scaffold away: what follows runs only while it is there.
    const auto goOn = whileAlive(this, [text](AdaptiveScaffold *scaffold) {
        // Typing goes over to destination 1 unless that one is already selected: "a" typed at
        // index 0 selects 1, while a text of blanks selects nothing. The input is read here, after
        // the search callback has run, because that callback may have set a new one.
        if (!text.trimmed().isEmpty() && scaffold->m_input.selectedIndex != 1)
            invoke(scaffold->m_input.onDestinationSelected, 1);
    });
    // The controller is updated before the callback, so code that reads it from there finds the
    // new text, and the other frame's field is already in step.
    _searchController()->setText(text);
    invoke(m_input.onSearchChanged, text);
    goOn();
}

void AdaptiveScaffold::_searchSubmitted()
{
    // Enter goes to destination 1 even with an empty field, unlike typing. The text is not
    // reported again, as each edit has done that already.
    if (m_input.selectedIndex != 1)
        invoke(m_input.onDestinationSelected, 1);
}

void AdaptiveScaffold::_searchCleared()
{
    const auto goOn = whileAlive(this, [](AdaptiveScaffold *scaffold) {
        scaffold->m_commandBar->searchField()->focusField(); // the clear button is gone; typing goes on in the field
    });
    // Empties both fields through the controller's signal; the search callback is then told with
    // an empty string, as after an edit.
    _searchController()->clear();
    invoke(m_input.onSearchChanged, QString());
    goOn();
}

void AdaptiveScaffold::_narrowSearchClosed()
{
    const auto goOn = whileAlive(this, [](AdaptiveScaffold *scaffold) {
        // Runs after the callback, so the app bar is switched back using whatever input the
        // callback may have set.
        scaffold->m_mobileSearchOpen = false;
        scaffold->_applyInput();
        // The field that had the focus is going away, so the drawer button takes it. On the
        // desktop frame the app bar is hidden, or not made at all, and is left alone.
        if (scaffold->m_frame == Frame::Narrow)
            scaffold->m_appBar->drawerButton()->setFocus(Qt::OtherFocusReason);
    });
    _searchController()->clear();
    invoke(m_input.onSearchChanged, QString());
    goOn();
}

void AdaptiveScaffold::_openNarrowSearch()
{
    m_mobileSearchOpen = true;
    // Passes the new flag to the app bar, which has to know that the search is open before its
    // field is asked to take the focus.
    _applyInput();
    m_appBar->searchField()->focusField(); // the field takes the focus when it is shown
}
