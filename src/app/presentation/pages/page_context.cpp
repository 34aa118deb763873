/*
 * Compares two contexts value by value so a page can tell what moved, and picks a course from a
 * list. changesTo() relies on sameAccount() to split a user change in two, and courseToSelect() on
 * holdsCourse().
 */
#include "presentation/pages/page_context.h"

#include "data/services/api_service.h"

#include <algorithm>

PageContext::Changes PageContext::changesTo(const PageContext &next) const
{
    Changes changes;
    changes.user = !sameAccount(user, next.user);
    // Never set together with `user`: a new record pointer with equal id, token, role and flags
    // gives `profile` alone.
    changes.profile = !changes.user && user != next.user;
    changes.courses = courses != next.courses;
    changes.tab = tab != next.tab;
    changes.search = search != next.search;
    changes.refresh = refreshCounter != next.refreshCounter;
    changes.mode = workspaceMode != next.workspaceMode;
    return changes;
}

bool sameAccount(const std::shared_ptr<const UserModel> &a, const std::shared_ptr<const UserModel> &b)
{
    // Two guests (both null) end here, so below at most one is null.
    if (a == b)
        return true;
    if (!a || !b)
        return false;
    return a->id() == b->id() && a->token() == b->token() && a->role() == b->role() &&
        a->isSuperadmin() == b->isSuperadmin() && a->isSuspended() == b->isSuspended();
}

std::shared_ptr<ApiService> PageContext::makeClient() const
{
    // The one place a page's client is made: for the context's user (that user's token, else the
    // session token).
    return std::make_shared<ApiService>(user);
}

bool holdsCourse(const CourseList &courses, const QString &courseId)
{
    return std::any_of(
        courses.begin(), courses.end(), [&courseId](const CourseModel &course) { return course.id() == courseId; });
}

const CourseModel *courseToSelect(const CourseList &courses, const QString &selectedId)
{
    // With [A, B], selected "B" gives null, while "C" or no selection gives A.
    if (courses.empty() || (!selectedId.isEmpty() && holdsCourse(courses, selectedId)))
        return nullptr;
    // Points into the caller's list, so use it only while that list lives.
    return &courses.front();
}

std::pair<QString, QString> userIdAndToken(const PageContext &context)
{
    return context.user ? std::pair(context.user->id(), context.user->token()) : std::pair(QString(), QString());
}
