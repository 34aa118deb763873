#pragma once
// PageContext: everything the navigation gate hands a page, in one value.
//
// The gate builds a context for each page it shows and hands it over again (setContext) whenever
// one of its values changes. A page keeps the last context and compares the new one with it:
//
//   void CourseCatalogView::setContext(PageContext context)
//   {
//       const PageContext::Changes changed = m_context.changesTo(context);
//       m_context = std::move(context);
//       if (changed.user)
//           m_api = m_context.makeClient();      // a client acts for the user it was made for
//       if (changed.user || changed.refresh)
//           _load();
//       else if (changed.search)
//           _applyState();                       // re-filter only
//   }
//
// The user and the course list are shared immutable objects. A reloaded list is a different
// pointer. A different user (a sign-in, a sign-out, a role switch) is another account
// (sameAccount); the same account's record read again (after a payment) is only a new profile. Callbacks may be empty (a page shown outside the gate, a test): test before calling.
//
// Pages that other pages open (the course page, the lesson player, the exam) get a copy of their
// opener's context with `course` (and `lesson`) set, and are made through the page registry so
// that no page includes another (page_registry.h):
//
//   PageContext next = m_context;
//   next.course = std::make_shared<const CourseModel>(course);
//   next.onChanged = [this] { _load(); };       // the course page runs it after an enrolment
//   openPage(next, PageKind::courseDetail);      // pushed on the navigation stack

#include "data/models/course_list.h"
#include "data/models/course_model.h"
#include "data/models/lesson_model.h"
#include "data/models/user_model.h"

#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class ApiService;
class AuthViewModel;
class PageRegistry;
class QWidget;

struct PageContext {
    // The signed-in user; null for a guest.
    std::shared_ptr<const UserModel> user;
    // The course list of the gate's last completed reload; never null (empty before the first).
    std::shared_ptr<const CourseList> courses = std::make_shared<const CourseList>();
    // The tab or section the gate chose for the page (0 when it has none): the console's tab, the
    // studio's section (overview, courses, earnings, policies).
    int tab = 0;
    // The workspace mode the gate resolved ("guest", "student", ..., "superadmin").
    QString workspaceMode;
    // The global search text.
    QString search;
    // Grows after every completed reload of the course list; a page that takes it reloads.
    int refreshCounter = 0;
    // The one shared session holder (lives as long as the app root); null only in tests that need none.
    AuthViewModel *session = nullptr;
    // The pages of the app by kind, for opening one page from another; null outside the gate.
    const PageRegistry *pages = nullptr;

    // Pages opened by another page: the course (and the lesson) they are about.
    std::shared_ptr<const CourseModel> course;
    std::shared_ptr<const LessonModel> lesson;

    // Asks the gate for a navigation index, as the navigation list does: a guest asking for an index
    // of 5 or more gets the sign-in dialog, a refused role gets its notice. So navigate(1) opens
    // the catalogue, and navigate(5) is "start watching": My Courses, or the sign-in dialog for a
    // guest.
    std::function<void(int index)> navigate;
    // Opens the sign-in dialog.
    std::function<void()> signIn;
    // Signs out through the gate (which then resets its pages).
    std::function<void()> signOut;
    // Empties the global search field and the search text.
    std::function<void()> clearSearch;
    // Reloads the course list (after a page created, changed or deleted a course).
    std::function<void()> reloadCourses;
    // Pushes a page on the navigation stack, which takes it over and removes it again when it is
    // closed (QWidget::close).
    std::function<void(QWidget *page)> openPage;
    // Set by the page that opened this one: what it runs after this page changed something it
    // shows (the course page: a sign-in or an enrolment).
    std::function<void()> onChanged;

    // Which values differ between two contexts.
    struct Changes {
        // Another account acts (another id, token, role or standing; a guest now or no longer):
        // pages reload. The same account's record read again (a new wallet balance) is `profile`.
        bool user = false;
        bool profile = false; // another record of the same account: pages show it, nothing reloads
        bool courses = false; // another course list object
        bool tab = false;
        bool search = false;
        bool refresh = false; // the refresh counter moved
        bool mode = false;    // another workspace mode
        bool any() const { return user || profile || courses || tab || search || refresh || mode; }
    };
    Changes changesTo(const PageContext &next) const;

    bool isSignedIn() const { return user != nullptr; }
    // The client a page uses for its requests, made for the context's user.
    std::shared_ptr<ApiService> makeClient() const;
};

// True when both are guests, or both are the same account acting the same way: id, token, role,
// super-administrator flag and suspension equal (other fields, such as the wallet balance, may differ).
bool sameAccount(const std::shared_ptr<const UserModel> &a, const std::shared_ptr<const UserModel> &b);

// The user's id and token (empty texts for a guest), for pages that follow "another id or token".
std::pair<QString, QString> userIdAndToken(const PageContext &context);

// True when the list holds a course with that id.
bool holdsCourse(const CourseList &courses, const QString &courseId);
// A page that picks one course of the list keeps its choice while the list holds it; else it moves
// to the list's first course (returned here). Null: keep the choice (also for an empty list).
const CourseModel *courseToSelect(const CourseList &courses, const QString &selectedId);

// What the gate, the table test and anything else that shows pages uses to make one.
using PageFactory = std::function<QWidget *(const PageContext &context)>;
