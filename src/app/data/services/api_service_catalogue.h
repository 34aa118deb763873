#pragma once
// The argument and result structs of ApiService's catalogue operations (courses, details, the home
// ranking, resources and their download, support and the wallet), declared in api_service.h and
// written in api_service_catalogue.cpp, api_service_ranking.cpp and api_service_resources.cpp. A
// caller of these operations includes this header; it brings the records they return.

#include "data/models/course_model.h"
#include "data/models/project_asset_model.h"
#include "data/services/api_service.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

// Lets a caller stop a running download: the download then fails with "Download cancelled."
// and leaves no file behind.
class ApiService::DownloadCancel {
public:
    void cancel();
    bool isCancelled() const { return m_cancelled; }

private:
    friend class ApiService;
    bool m_cancelled = false;
    std::function<void()> m_abort;
};

struct ApiService::AssetDownload {
    QString courseId;
    QString resourceId;
    QString targetFolder;
    QString fileName;
    std::shared_ptr<DownloadCancel> cancel{};
};

struct ApiService::SupportTicket {
    QString category; // the subject is "Academy Support [<category>]"
    QString name;     // name, email and message are sent trimmed
    QString email;
    QString message;
};

// The home page's lists, read from one catalogue.
struct ApiService::FeaturedLists {
    std::vector<CourseModel> recommended;
    std::vector<CourseModel> trending;
    std::vector<CourseModel> interests; // the best 4 by interest; empty unless asked for
};

// The interest ranking of a catalogue: every course scored and sorted, best first (equal
// scores keep catalogue order); each course a copy with its matchReason.
struct ApiService::InterestMatch {
    CourseModel course;
    double score = 0.0;
};
