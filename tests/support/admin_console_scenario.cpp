/*
 * Sets up and counts the administration console's reads on the fake server. path() and method()
 * turn a ConsoleRead into a request, and route() uses them to find the server's route, on which
 * answers, refuses and stalls set the behaviour. The counting methods use the same pair, so what a
 * test sets up and what it counts are the same request. The static builders produce the bodies,
 * and sampleAnswer picks one per read.
 */
#include "support/admin_console_scenario.h"

#include "support/fake_academy_server.h"

namespace testsupport {

const std::vector<ConsoleRead> &AdminConsoleScenario::fullReload()
{
    // The mailboxes read is left out because it is not part of a reload. A read added here is also
    // answered by answersEverything and counted by fullReloadRequests.
    static const std::vector<ConsoleRead> reads = {ConsoleRead::overview, ConsoleRead::systemHealth,
        ConsoleRead::videoSettings, ConsoleRead::users, ConsoleRead::certificates, ConsoleRead::inquiries,
        ConsoleRead::settings, ConsoleRead::courses};
    return reads;
}

// The read is ignored because they are all GET requests; one with another verb would need a switch
// here, and route() and requests() would follow it.
QByteArray AdminConsoleScenario::method(ConsoleRead)
{
    return "GET";
}

QString AdminConsoleScenario::path(ConsoleRead read)
{
    switch (read) {
    case ConsoleRead::overview:
        return QStringLiteral("/api/admin/overview");
    case ConsoleRead::systemHealth:
        return QStringLiteral("/api/admin/system-health");
    case ConsoleRead::videoSettings:
        return QStringLiteral("/api/admin/video-settings");
    case ConsoleRead::users:
        return QStringLiteral("/api/admin/users");
    case ConsoleRead::certificates:
        return QStringLiteral("/api/admin/certificates");
    case ConsoleRead::inquiries:
        return QStringLiteral("/api/admin/inquiries");
    case ConsoleRead::settings:
        return QStringLiteral("/api/admin/settings");
    case ConsoleRead::courses:
        return QStringLiteral("/api/admin/all-courses");
    case ConsoleRead::mailboxes:
        return QStringLiteral("/api/admin/mail/mailboxes");
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new enumerator lacks a path.
    return {};
}

FakeRoute &AdminConsoleScenario::route(ConsoleRead read)
{
    return m_server.on(method(read), path(read));
}

void AdminConsoleScenario::answersEverything()
{
    for (ConsoleRead read : fullReload())
        answers(read, sampleAnswer(read));
    // fullReload() does not list the mailboxes, so they get their answer separately.
    answers(ConsoleRead::mailboxes, sampleAnswer(ConsoleRead::mailboxes));
}

FakeRoute &AdminConsoleScenario::answers(ConsoleRead read, const Json &body)
{
    // The route is handed back so that a test can go on configuring it.
    return route(read).reply(200, body);
}

FakeRoute &AdminConsoleScenario::refuses(ConsoleRead read, int status, const QString &message)
{
    return route(read).reply(status, Json{{"message", message.toStdString()}});
}

FakeRoute &AdminConsoleScenario::stalls(ConsoleRead read)
{
    return route(read).stall();
}

int AdminConsoleScenario::requests(ConsoleRead read) const
{
    return int(m_server.requestsTo(method(read), path(read)).size());
}

int AdminConsoleScenario::fullReloadRequests() const
{
    int sum = 0;
    for (ConsoleRead read : fullReload())
        sum += requests(read);
    // If each read of one reload was requested once, the sum is 8. Mailbox requests do not count.
    return sum;
}

Json AdminConsoleScenario::sampleStats()
{
    // Students and instructors make 1190 + 38 = 1228 of the 1284 users, so the total cannot be
    // mistaken for the sum of the two.
    return Json{{"gross_revenue", 18450.5}, {"published_courses", 12}, {"total_users", 1284}, {"student_count", 1190},
        {"instructor_count", 38}, {"pending_payouts_count", 3}, {"pending_payouts_amount", 1275.0}};
}

Json AdminConsoleScenario::overview(const Json &stats, const Json &drive)
{
    Json answer{{"success", true}, {"stats", stats}};
    if (!drive.is_null())
        answer["server_drive"] = drive;
    return answer;
}

Json AdminConsoleScenario::drive(double usedPercent, qint64 totalBytes, const QString &status)
{
    // Only total_bytes, used_percent and status follow the arguments; the formatted texts are
    // fixed. They agree among themselves: the breakdown 212.4 + 148.9 + 18.2 + 56.8 gives the
    // 436.3 GB used, and with 63.7 GB free that makes 500 GB. A test that checks these texts sees
    // the same ones whatever share it passes.
    Json drive{{"mount_label", "/srv/academy"}, {"total_bytes", totalBytes}, {"used_percent", usedPercent},
        {"used_formatted", "436.3 GB"}, {"free_formatted", "63.7 GB"}, {"total_formatted", "500 GB"},
        {"media_breakdown",
            {{"hls_videos_formatted", "212.4 GB"}, {"raw_uploads_formatted", "148.9 GB"},
                {"resources_formatted", "18.2 GB"}, {"system_other_formatted", "56.8 GB"}}}};
    // Without a status the key is absent rather than empty, so a test can cover a server that does
    // not send one.
    if (!status.isEmpty())
        drive["status"] = status.toStdString();
    return drive;
}

Json AdminConsoleScenario::check(const QString &label, const QString &status, const QString &detail)
{
    return Json{{"label", label.toStdString()}, {"status", status.toStdString()}, {"detail", detail.toStdString()}};
}

Json AdminConsoleScenario::health(const QString &overall, const Json &checks, const Json &drive)
{
    // The overall status is taken as given and not worked out from the checks, so a test can also
    // send a pair that disagrees.
    Json answer{{"success", true}, {"overall_status", overall.toStdString()}, {"checks", checks}};
    if (!drive.is_null())
        answer["server_drive"] = drive;
    return answer;
}

Json AdminConsoleScenario::sampleAnswer(ConsoleRead read)
{
    switch (read) {
    case ConsoleRead::overview:
        return overview(sampleStats(), drive(41.2, 500'000'000'000LL, QStringLiteral("ready")));
    // The braces give checks a scope of its own; without them the later case labels would jump
    // past its initialization, which does not compile.
    case ConsoleRead::systemHealth: {
        Json checks = Json::object();
        checks["payment_gateway"] = check("MEPS Gateway", "ready", "Live keys loaded; callbacks verified.");
        checks["storage"] = check("Private/Cloud Storage", "ready", "Writable; 2 buckets mounted.");
        checks["queue_worker"] = check("Queue Worker", "warning", "1 worker running; 14 jobs waiting.");
        checks["hls_encoder"] = check("FFmpeg HLS Encoder", "ready", "ffmpeg 6.0 with libx264.");
        // The overall status is "warning" to match the queue worker, the one check above that is
        // not "ready".
        return health("warning", checks, drive(41.2, 500'000'000'000LL, QStringLiteral("ready")));
    }
    case ConsoleRead::videoSettings:
        return Json{{"settings",
            {{"video_bitrate", 2500}, {"video_width", 1920}, {"video_height", 1080}, {"audio_bitrate", 160}}}};
    case ConsoleRead::users:
        // The counts describe the two rows: one student and one instructor make 2 in all. Change
        // them together with the rows.
        return Json{{"users",
                        Json::array({Json{{"id", 7}, {"name", "Layla Nasser"}, {"email", "layla@academy.test"},
                                         {"role", "student"}, {"is_suspended", false}},
                            Json{{"id", 5}, {"name", "Omar Khalil"}, {"email", "omar@academy.test"},
                                {"role", "instructor"}, {"is_suspended", false}}})},
            {"counts", {{"all", 2}, {"student", 1}, {"instructor", 1}}},
            {"assignable_roles", Json::array({"student", "instructor", "auditor", "accountant"})}};
    case ConsoleRead::certificates:
        return Json{{"certificates",
            Json::array({Json{{"student_name", "Layla Nasser"}, {"course_title", "Houdini Dynamics"},
                {"certificate_code", "VQ-CERT-1"}, {"score_percentage", 92}, {"issue_date", "2026-04-02"},
                {"is_public", true}}})}};
    case ConsoleRead::inquiries:
        return Json{{"inquiries",
            Json::array({Json{{"name", "Karim Saleh"}, {"email", "karim@academy.test"}, {"status", "new"},
                {"message", "Do you offer group licences?"}}})}};
    case ConsoleRead::settings:
        // The value is the text "20", not a number, so the reader of this setting has to cope with
        // a string.
        return Json{{"settings", {{"min_exam_questions", "20"}}}};
    case ConsoleRead::courses:
        return Json{{"data", Json::array()}};
    case ConsoleRead::mailboxes:
        return Json{{"data",
            {{"domain", "academy.test"}, {"webmail_url", "https://mail.academy.test"},
                {"mailboxes", Json::array({Json{{"local_part", "support"}}})}}}};
    }
    return Json::object();
}

} // namespace testsupport
