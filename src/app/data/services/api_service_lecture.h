#pragma once
// The argument and result structs of ApiService's lecture operations (questions and answers, notes,
// the instructor chat, the stream token and progress), declared in api_service.h and written in
// api_service_lecture.cpp. A caller of these operations includes this header; it brings the records
// they return.

#include "data/models/chat_message_model.h"
#include "data/models/lecture_note_model.h"
#include "data/models/qa_model.h"
#include "data/services/api_service.h"

#include <QString>
#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

// The instructor chat of a course: the server's "instructor" (none when absent or null) and
// the messages in the server's order.
struct ApiService::CreatorChat {
    std::optional<Json> instructor;
    // The text forms of the instructor's "name" and "bio" when it is an object that has them
    // (not null).
    std::optional<QString> instructorName;
    std::optional<QString> instructorBio;
    std::vector<ChatMessageModel> messages;
};

struct ApiService::LectureQuestion {
    QString courseId;
    QString title;
    QString body;
    std::optional<QString> lessonId{}; // sent only when it reads as a whole number
};

struct ApiService::LectureAnswer {
    QString questionId;
    QString body;
};

struct ApiService::NoteDraft {
    QString courseId;
    QString lessonId;
    double timestampSeconds = 0.0;
    QString noteText;
};

struct ApiService::CreatorChatMessage {
    QString courseId;
    QString message;
    std::optional<double> timestampSeconds{};
};

struct ApiService::LessonRef {
    QString courseId;
    QString lessonId;
};

struct ApiService::LessonProgress {
    QString courseId;
    QString lessonId;
    double progressSeconds = 0.0;
    bool isCompleted = false;
};
