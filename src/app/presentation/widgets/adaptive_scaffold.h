#pragma once
// AdaptiveScaffold: the frame in which the navigation gate shows the current page.
//
//   auto *scaffold = new AdaptiveScaffold(pageStack, window);   // the gate's page stack is the body
//   scaffold->setInput(input);                                  // on every change of the gate
//
// Wider than 850 it lays out the desktop frame: the sidebar (brand, persona or guest card, the
// mode's navigation list, footer) beside a column of the command bar (section title, global search,
// wallet pill, language toggle, account menu) above the body. At 850 and below, the narrow frame:
// the app bar (drawer button, brand or search field, actions) above the body, the bottom bar below
// it, and the drawer that slides in from the start edge.
//
// The scaffold keeps no navigation state: it shows what setInput() hands it and reports every user
// action through the input's callbacks. Handing it equal values again changes nothing on screen
// (no rebuild, the focus and scroll positions stay). The body is placed once and never moved or
// rebuilt: a change of frame shows and hides the parts around it. Its own state is the narrow
// search's open flag (opened by the search button or Ctrl+K / Meta+K, closed only by the narrow
// search's close button) and whether the drawer is open.
//
// The parts of the frame that is not shown and the drawer are made once the app's first frame is
// on screen, or at once when the frame changes (the drawer opens) before that; while the first-frame gate is open
// (tests, tools, a scaffold made later) every part is made in the constructor.
//
// Keyboard: Ctrl+K and Meta+K focus the search field on screen (opening the narrow search first)
// in the modes that offer search; Tab moves region by region (sidebar, command bar, page; or app
// bar, page, bottom bar; inside the drawer while it is open).

#include "presentation/widgets/scaffold_facts.h"
#include "presentation/widgets/scaffold_input.h"

#include <QMetaObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <optional>

class BottomNavBar;
class CommandBar;
class DesktopSidebar;
class GlobalSearchField;
class NarrowAppBar;
class NavigationDrawer;
class QFrame;
class QHBoxLayout;
class QVBoxLayout;
class QShortcut;
class SearchController;

class AdaptiveScaffold : public QWidget {
    Q_OBJECT
public:
    enum class Frame { Desktop, Narrow };
    static constexpr int narrowMaxWidth = 850;
    // The frame for an offered width: desktop when strictly wider than 850.
    static Frame frameForWidth(int width) { return width > narrowMaxWidth ? Frame::Desktop : Frame::Narrow; }

    explicit AdaptiveScaffold(QWidget *body, QWidget *parent = nullptr);
    ~AdaptiveScaffold() override;

    void setInput(ScaffoldInput input);
    const ScaffoldInput &input() const { return m_input; }
    // What the scaffold shows now (effective mode, language, user facts).
    const ScaffoldFacts &facts() const { return m_facts; }

    Frame frame() const { return m_frame; }
    QWidget *body() const { return m_body; }
    bool isMobileSearchOpen() const { return m_mobileSearchOpen; }
    bool isDrawerOpen() const;
    void openDrawer();
    void closeDrawer();
    // What Ctrl+K / Meta+K do: in a mode that offers search, open the narrow search if it is
    // closed, then focus the search field on screen once the frame has been laid out.
    void focusGlobalSearch();

    // The parts (for the gate's tests and the screenshots); a part not made yet is null (before the
    // app's first frame only: the drawer is made when it is first opened, at the latest then).
    DesktopSidebar *sidebar() const { return m_sidebar; }
    CommandBar *commandBar() const { return m_commandBar; }
    NarrowAppBar *appBar() const { return m_appBar; }
    BottomNavBar *bottomBar() const { return m_bottomBar; }
    NavigationDrawer *drawer() const { return m_drawer; }
    // The search field of the frame on screen, or null when none is shown.
    GlobalSearchField *visibleSearchField() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _build(bool allParts);
    void _makeSidebar();
    void _makeCommandBar();
    void _makeAppBar();
    void _makeBottomBar();
    void _buildAllParts();
    void _buildParts(Frame frame);
    void _wireParts();
    void _wireDesktopParts();
    void _wireNarrowParts();
    void _buildDrawer();
    void _wireDrawer();
    void _applyInput();
    void _applyFrame();
    void _attachSearchController();
    SearchController *_searchController() const;
    void _showSearchText(const QString &text);

    // User actions, reported through the input's callbacks.
    void _select(int navigationIndex);
    void _switchRole(const QString &mode);
    void _signIn();
    void _signOut();
    void _toggleLocale();
    void _openPreferences();
    void _searchEdited(const QString &text);
    void _searchSubmitted();
    void _searchCleared();
    void _narrowSearchClosed();
    void _openNarrowSearch();

    ScaffoldInput m_input;
    ScaffoldFacts m_facts;
    Frame m_frame = Frame::Narrow;
    bool m_frameApplied = false;
    bool m_mobileSearchOpen = false;

    QWidget *m_body = nullptr;
    QHBoxLayout *m_row = nullptr;
    QVBoxLayout *m_column = nullptr;
    DesktopSidebar *m_sidebar = nullptr;
    QFrame *m_sidebarDivider = nullptr;
    CommandBar *m_commandBar = nullptr;
    QFrame *m_topDivider = nullptr;
    NarrowAppBar *m_appBar = nullptr;
    BottomNavBar *m_bottomBar = nullptr;
    NavigationDrawer *m_drawer = nullptr;
    QShortcut *m_ctrlK = nullptr;
    QShortcut *m_metaK = nullptr;

    SearchController *m_ownSearch = nullptr; // used while the gate hands none
    QPointer<SearchController> m_attachedSearch;
    QMetaObject::Connection m_searchConnection;

    std::optional<QPoint> m_edgeDragStart; // a press near the start edge of the narrow frame
    bool m_edgeFilterInstalled = false;
};
