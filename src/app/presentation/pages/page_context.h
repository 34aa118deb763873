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
// The user and the course list are shared immutable objects: a different user (a sign-in, a
// sign-out, a role switch) or a reloaded list is a different pointer, so "changed" is a pointer
// comparison. Callbacks may be empty (a page shown outside the gate, a test): test before calling.

#include "data/models/course_model.h"
#include "data/models/user_model.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class ApiService;
class AuthViewModel;
class QWidget;

using CourseList = std::vector<CourseModel>;

struct PageContext {
    // The signed-in user; null for a guest.
    std::shared_ptr<const UserModel> user;
    // The course list of the gate's last completed reload; never null (empty before the first).
    std::shared_ptr<const CourseList> courses = std::make_shared<const CourseList>();
    // The tab or section the gate chose for the page (0 when it has none).
    int tab = 0;
    // The global search text.
    QString search;
    // Grows after every completed reload of the course list; a page that takes it reloads.
    int refreshCounter = 0;
    // The one shared session holder (lives as long as the app root); null only in tests that need none.
    AuthViewModel *session = nullptr;

    // Selects a navigation index (the gate checks the user's access first).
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

    // Which values differ between two contexts.
    struct Changes {
        bool user = false;    // another user object (or a guest now / no longer)
        bool courses = false; // another course list object
        bool tab = false;
        bool search = false;
        bool refresh = false; // the refresh counter moved
        bool any() const { return user || courses || tab || search || refresh; }
    };
    Changes changesTo(const PageContext &next) const;

    bool isSignedIn() const { return user != nullptr; }
    // The client a page uses for its requests, made for the context's user.
    std::shared_ptr<ApiService> makeClient() const;
};

// What the gate, the table test and anything else that shows pages uses to make one.
using PageFactory = std::function<QWidget *(const PageContext &context)>;
