#pragma once
// PageRegistry: the app's pages by kind. The navigation gate builds the pages of its slots through
// it, and pages open one another through it (the course page, the lesson player, the exam)
// without including one another. main/app_pages.cpp fills the app's registry at start-up; a test
// fills its own.
//
//   registry.add<WalletView>(PageKind::wallet);              // new WalletView(context), setContext
//   registry.add<CourseCatalogView>(PageKind::myCourses, true);  // new CourseCatalogView(context, true)
//
// A page class needs `Page(PageContext context, <extra arguments>, QWidget *parent = nullptr)` and,
// when it follows the gate's values, `void setContext(PageContext context)`. A page without
// setContext (the constant about and support pages) is made once and never updated.
//
// Opening a page over the current one (pushed on the navigation stack; closing it pops it):
//
//   PageContext next = m_context;
//   next.course = std::make_shared<const CourseModel>(course);
//   openPage(next, PageKind::courseDetail);

#include "presentation/pages/course_creator_request.h"
#include "presentation/pages/enrolment_request.h"
#include "presentation/pages/page_context.h"

#include <functional>
#include <map>
#include <utility>

class QWidget;

enum class PageKind {
    // The pages of the gate's slots.
    home,
    catalog,
    myCourses,
    exams,
    about,
    support,
    assets,
    mentorChat,
    wallet,
    account,
    creatorStudio,
    adminCommandCenter,
    superAdminCommand,
    instructorCommunication,
    auditorWorkspace,
    accountantWorkspace,
    // Pages that pages open.
    courseDetail,
    lessonPlayer,
    courseExam,
};

class PageRegistry {
public:
    // Hands a made page new values.
    using Update = std::function<void(QWidget *page, const PageContext &context)>;

    // Registers (or replaces) the page of a kind.
    void add(PageKind kind, PageFactory make, Update update = {});
    template <typename Page, typename... Extra>
    void add(PageKind kind, Extra... extra)
    {
        PlacedFactory make = [extra...](const PageContext &context, QWidget *parent) -> QWidget * {
            return new Page(context, extra..., parent);
        };
        Update update;
        if constexpr (requires(Page & page, PageContext context) { page.setContext(std::move(context)); }) {
            update = [](QWidget *page, const PageContext &context) { static_cast<Page *>(page)->setContext(context); };
        }
        m_entries[kind] = Entry{std::move(make), std::move(update)};
    }

    bool contains(PageKind kind) const { return m_entries.count(kind) != 0; }
    // A new page of the kind, or null when none is registered. It is made inside `parent` when one
    // is given (a page moved into its place afterwards would be styled anew, every widget of it).
    QWidget *make(PageKind kind, const PageContext &context, QWidget *parent = nullptr) const;
    // Hands a page made by make(kind, ...) new values; nothing for a constant page.
    void update(PageKind kind, QWidget *page, const PageContext &context) const;
    // True when pages of the kind take new values (they have setContext).
    bool followsContext(PageKind kind) const;

    // The enrolment dialog the course page opens (enrolment_request.h); empty until one is set.
    void setEnrolmentDialog(EnrolmentDialog dialog) { m_enrolmentDialog = std::move(dialog); }
    const EnrolmentDialog &enrolmentDialog() const { return m_enrolmentDialog; }

    // The course creator the studio opens (course_creator_request.h); empty until one is set.
    void setCourseCreator(CourseCreator creator) { m_courseCreator = std::move(creator); }
    const CourseCreator &courseCreator() const { return m_courseCreator; }

private:
    using PlacedFactory = std::function<QWidget *(const PageContext &context, QWidget *parent)>;
    struct Entry {
        PlacedFactory make;
        Update update;
    };
    std::map<PageKind, Entry> m_entries;
    EnrolmentDialog m_enrolmentDialog;
    CourseCreator m_courseCreator;
};

// Makes the page of `kind` for `context` (through context.pages) and pushes it on the navigation
// stack (context.openPage). False, and nothing made, when either is missing.
bool openPage(const PageContext &context, PageKind kind);
