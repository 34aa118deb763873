#pragma once
// The records of the demo state as the academy's answers show them to the client.

#include "demo_json.h"
#include "demo_store.h"

#include <functional>

namespace demo {

// The signed-in user record (sign-in, registration, current user, role switch).
Json userJson(const Json &user);
// A course as the catalogue and the course page read it, with the viewer's enrolment, lesson
// locks, completion marks and lesson media addresses.
Json courseJson(DemoStore &store, const Json &course, const Json *viewer);
// The course's sections ({"id", "title", "title_ar", "lessons"}), each lesson shown by lessonView.
Json sectionsView(const Json &course, const std::function<Json(const Json &section, const Json &lesson)> &lessonView);
// Where the client fetches a lesson's video: the server's HLS path or its progressive stream.
QString lessonMediaUrl(const Json &lesson);
// The course's final exam without its answer key.
Json examJson(const Json &course);
Json certificateJson(DemoStore &store, const Json &certificate, const QString &baseUrl);
Json questionJson(DemoStore &store, const Json &question);
Json noteJson(const Json &note);
// A message of a conversation as one participant sees it.
Json chatMessageJson(DemoStore &store, const Json &message, qint64 viewerId, qint64 instructorId);
Json transactionJson(const Json &transaction);
Json payoutJson(DemoStore &store, const Json &payout);
Json resourceJson(DemoStore &store, const Json &course, const Json &resource, const Json *viewer);
// The disk holding the data folder (administration overview and health).
Json driveJson(DemoStore &store);
// "12.5 MB" and the like.
QString formatBytes(qint64 bytes);

} // namespace demo
