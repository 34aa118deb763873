#pragma once
// Every time limit of the server client and the lesson player in one table. Tests scale them
// down with setScale (for example 0.01 turns a 12 s limit into 120 ms) so time-out paths run in
// milliseconds.
//
// Limits are armed on precise timers: Qt's default (coarse) timers may fire up to 5 % early, so
// a 4.8 s answer would fail a 5 s limit.

#include <QCoroTask>

#include <chrono>
#include <functional>

namespace ApiTimeouts {

using ms = std::chrono::milliseconds;

// --- Session and account ---------------------------------------------------------------
inline constexpr ms login{12000};
inline constexpr ms registration{12000};
inline constexpr ms currentUser{5000};
inline constexpr ms logout{4000};
inline constexpr ms switchRole{5000};
inline constexpr ms changePassword{10000};
inline constexpr ms passwordResetCode{12000};
inline constexpr ms passwordReset{12000};
inline constexpr ms serverHealth{6000}; // each of the two requests
inline constexpr ms appVersion{4000};

// --- Start-up probe of a loopback server --------------------------------------------------
inline constexpr ms loopbackConnect{250};
inline constexpr ms loopbackOpen{300};
inline constexpr ms loopbackResponse{300};

// --- Learner catalogue ------------------------------------------------------------------
inline constexpr ms catalogue{5000};
inline constexpr ms enrolments{4000};
inline constexpr ms courseDetails{5000};
inline constexpr ms projectAssets{5000};
inline constexpr ms assetDownload{300000}; // until the response begins; the body has no limit
inline constexpr ms supportTicket{12000};
inline constexpr ms wallet{5000};
// --- Purchase, exam and certificate -------------------------------------------------------
inline constexpr ms validateCoupon{5000};
inline constexpr ms walletCheckout{8000};
inline constexpr ms mepsInitiate{10000};
inline constexpr ms mepsVerify{10000};
inline constexpr ms courseExam{5000};
inline constexpr ms examSubmit{8000};
inline constexpr ms myCertificates{6000};
inline constexpr ms certificateRegistry{5000};
inline constexpr ms certificateVerify{6000};
inline constexpr ms networkImage{8000}; // a picture shown from a web address (thumbnails, the certificate's QR code)
// --- Lecture, notes, chat and progress ---------------------------------------------------
inline constexpr ms lectureQuestions{5000};
inline constexpr ms postQuestion{6000};
inline constexpr ms upvoteQuestion{4000};
inline constexpr ms answerQuestion{6000};
inline constexpr ms courseNotes{5000};
inline constexpr ms saveNote{5000};
inline constexpr ms creatorChat{5000};
inline constexpr ms sendChatMessage{6000};
inline constexpr ms streamToken{5000};
inline constexpr ms lessonProgress{5000};
// --- Instructor and upload ---------------------------------------------------------------
inline constexpr ms categories{4000};
inline constexpr ms certificationConfig{5000};
inline constexpr ms instructorAnalytics{5000};
inline constexpr ms instructorStats{5000};
inline constexpr ms instructorCourseDetail{10000};
inline constexpr ms resubmitInstructorCourse{8000};
inline constexpr ms requestPayout{6000};
inline constexpr ms chatConversations{6000};
inline constexpr ms conversationMessages{6000};
inline constexpr ms sendConversationMessage{6000};
inline constexpr ms validateCourse{10000};
inline constexpr ms createCourse{25000};
inline constexpr ms updateInstructorCourse{25000};
inline constexpr ms uploadDirect{300000};
inline constexpr ms uploadChunk{180000}; // each chunk request
inline constexpr ms uploadComplete{600000};
inline constexpr ms uploadRetryFirst{1000};  // wait after a chunk's first failed attempt
inline constexpr ms uploadRetrySecond{2000}; // wait after its second failed attempt
// --- Administration and super-administration ---------------------------------------------
inline constexpr ms adminOverview{5000};
inline constexpr ms adminSystemHealth{5000};
inline constexpr ms adminUsers{8000};
inline constexpr ms adminUserProfile{12000};
inline constexpr ms adminUserChange{8000}; // suspension, role, new department user
inline constexpr ms adminAllCourses{10000};
inline constexpr ms adminCourseDelete{20000};
inline constexpr ms adminCourseFlag{4000}; // trending, recommended, program type
inline constexpr ms adminSettings{5000};   // platform settings and video profile
inline constexpr ms adminMailboxes{10000};
inline constexpr ms adminMailboxChange{12000}; // create, reset password, remove
inline constexpr ms adminMailRelay{15000};
inline constexpr ms adminLists{6000};        // inquiries, certificates, coupons, referrals
inline constexpr ms adminSiteSettings{6000}; // load, delete a key
inline constexpr ms adminSiteSettingsSave{8000};
inline constexpr ms cmsContent{6000};
inline constexpr ms cmsContentSave{8000};
inline constexpr ms superAdmin{5000};
// --- Auditor and accountant --------------------------------------------------------------
inline constexpr ms auditorAccountant{8000};
inline constexpr ms accountantCsvExport{15000};
inline constexpr ms auditAttachmentDownload{45000}; // the whole transfer, head and body
// --- Loopback stream proxy -----------------------------------------------------------------
inline constexpr ms streamProbe{12000};       // each of the two probe requests, answer included
inline constexpr ms streamChunk{20000};       // one 1 MiB chunk, its whole body included
inline constexpr ms streamPrefetchRetry{500}; // wait after a failed prefetch of a chunk
inline constexpr ms streamRequestHead{10000}; // a local request's head, from its first byte to its end
inline constexpr ms streamIdleConnection{30000}; // a kept local connection with no request under way
// --- Lesson player ---------------------------------------------------------------------------
inline constexpr ms videoInitialisation{20000}; // a lesson's video, from opening to its first picture

// The factor every limit is multiplied by when it is armed (1.0 in the program).
double scale();
void setScale(double factor);

// A limit as it is armed: the nominal value times the scale, at least 1 ms.
ms scaled(ms nominal);

// Waits the scaled length of a nominal wait (a retry's pause) on a precise timer.
QCoro::Task<void> wait(ms nominal);
// Tests: `observer` sees the nominal length of every wait as it begins (none when empty).
void setWaitObserver(std::function<void(ms nominal)> observer);

} // namespace ApiTimeouts
