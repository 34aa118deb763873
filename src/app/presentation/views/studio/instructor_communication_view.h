#pragma once
// InstructorCommunicationView (stand-in): the instructor's inbox. Loads it (the instructor's
// courses, then the conversations) when it starts; a failed part leaves it empty.

#include "data/models/json_read.h"
#include "presentation/pages/page_context.h"
#include "presentation/pages/stand_in_page.h"

#include <memory>
#include <vector>

struct InstructorCommunicationViewState {
    struct Inbox {
        std::vector<Json> courses;
        std::vector<Json> conversations;
    };
    Loadable<Inbox> inbox;
};

class InstructorCommunicationView : public StandInPage {
    Q_OBJECT
public:
    explicit InstructorCommunicationView(PageContext context, QWidget *parent = nullptr);
    void setContext(PageContext context);
    const InstructorCommunicationViewState &state() const { return m_state; }

private:
    void _loadInbox();
    void _applyState() override;

    PageContext m_context;
    std::shared_ptr<ApiService> m_api;
    InstructorCommunicationViewState m_state;
};
