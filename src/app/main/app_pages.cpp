/*
 * Ties page kinds to the view classes that show them, so that navigation can ask for a kind
 * without knowing the class behind it. One function fills whatever registry it is given, adding
 * the enrolment and course creation dialogs as callbacks beside the pages; the other keeps a
 * single filled registry for the whole program and gives it out read-only.
 */
#include "main/app_pages.h"

#include "presentation/pages/page_registry.h"
#include "presentation/views/about/about_academy_view.h"
#include "presentation/views/accountant/accountant_workspace_view.h"
#include "presentation/views/admin/admin_command_center_view.h"
#include "presentation/views/assets/project_assets_view.h"
#include "presentation/views/auditor/auditor_workspace_view.h"
#include "presentation/views/catalog/course_catalog_view.h"
#include "presentation/views/catalog/course_detail_view.h"
#include "presentation/views/catalog/enrollment_dialog.h"
#include "presentation/views/exams/course_exam_view.h"
#include "presentation/views/exams/exam_and_certification_view.h"
#include "presentation/views/home/academy_home_view.h"
#include "presentation/views/mentor/mentor_chat_view.h"
#include "presentation/views/player/secure_player_view.h"
#include "presentation/views/profile/account_view.h"
#include "presentation/views/studio/course_creator_dialog.h"
#include "presentation/views/studio/creator_studio_view.h"
#include "presentation/views/studio/instructor_communication_view.h"
#include "presentation/views/superadmin/super_admin_command_view.h"
#include "presentation/views/support/academy_support_view.h"
#include "presentation/views/wallet/wallet_view.h"

void registerAppPages(PageRegistry &registry)
{
    // The pages of the gate's slots.
    registry.add<AcademyHomeView>(PageKind::home);
    // One view class serves two kinds, told apart only by the flag: false for the catalog, true
    // for the user's own courses. Swapping the flags would swap the two pages without any compile
    // error.
    registry.add<CourseCatalogView>(PageKind::catalog, false);
    registry.add<CourseCatalogView>(PageKind::myCourses, true);
    registry.add<ExamAndCertificationView>(PageKind::exams);
    registry.add<AboutAcademyView>(PageKind::about);
    registry.add<AcademySupportView>(PageKind::support);
    registry.add<ProjectAssetsView>(PageKind::assets);
    registry.add<MentorChatView>(PageKind::mentorChat);
    registry.add<WalletView>(PageKind::wallet);
    registry.add<AccountView>(PageKind::account);
    registry.add<CreatorStudioView>(PageKind::creatorStudio);
    registry.add<AdminCommandCenterView>(PageKind::adminCommandCenter);
    registry.add<SuperAdminCommandView>(PageKind::superAdminCommand);
    registry.add<InstructorCommunicationView>(PageKind::instructorCommunication);
    registry.add<AuditorWorkspaceView>(PageKind::auditorWorkspace);
    registry.add<AccountantWorkspaceView>(PageKind::accountantWorkspace);

    // Pages that pages open.
    registry.add<CourseDetailView>(PageKind::courseDetail);
    registry.add<SecurePlayerView>(PageKind::lessonPlayer);
    registry.add<CourseExamView>(PageKind::courseExam);
    // The dialog the course page's enrol actions open.
    registry.setEnrolmentDialog([](EnrolmentRequest request) { return EnrollmentDialog::run(std::move(request)); });
    // Like the enrolment callback, it takes its request by value and moves it on into the dialog;
    // the dialog's result goes back to the caller.
    registry.setCourseCreator([](CourseCreatorRequest request) { return CourseCreatorDialog::run(std::move(request)); });
}

const PageRegistry &appPages()
{
    // The lambda runs once, on the first call, and C++ makes other threads wait for it to finish.
    // The registry is filled as a local object and becomes const only when complete, so callers
    // never see it half filled, and the returned reference stays valid until the program's static
    // objects are destroyed.
    static const PageRegistry registry = [] {
        PageRegistry pages;
        registerAppPages(pages);
        return pages;
    }();
    return registry;
}
