#pragma once
// MentorChatView (stand-in): the lecture forum and instructor chat page. With a non-empty course
// list it selects the first course and loads its questions and chat when it starts; a new
// non-empty list that does not hold the selected course selects its first course (and loads).

#include "data/models/chat_message_model.h"
#include "data/models/qa_model.h"
#include "presentation/pages/page_context.h"
#include "presentation/pages/stand_in_page.h"

#include <memory>
#include <vector>

struct MentorChatViewState {
    struct Conversation {
        std::vector<QaDiscussionModel> questions;
        std::vector<ChatMessageModel> messages;
    };
    QString selectedCourseId;
    Loadable<Conversation> conversation;
};

class MentorChatView : public StandInPage {
    Q_OBJECT
public:
    explicit MentorChatView(PageContext context, QWidget *parent = nullptr);
    void setContext(PageContext context);
    const MentorChatViewState &state() const { return m_state; }

private:
    void _selectCourse(const QString &courseId);
    void _loadData();
    void _applyState() override;

    PageContext m_context;
    std::shared_ptr<ApiService> m_api;
    MentorChatViewState m_state;
};
