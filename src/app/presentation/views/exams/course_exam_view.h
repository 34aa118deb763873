#pragma once
// CourseExamView (stand-in): a course's final exam, pushed with the context's course and user.
// Loads the exam when it is made (a fallback exam without questions on any failure) and lists
// its questions; the back action closes it.

#include "data/models/exam_model.h"
#include "presentation/pages/page_context.h"
#include "presentation/pages/stand_in_page.h"

#include <memory>

struct CourseExamViewState {
    Loadable<ExamModel> exam;
};

class CourseExamView : public StandInPage {
    Q_OBJECT
public:
    explicit CourseExamView(PageContext context, QWidget *parent = nullptr);
    const CourseExamViewState &state() const { return m_state; }

private:
    void _load();
    void _applyState() override;

    PageContext m_context;
    std::shared_ptr<ApiService> m_api;
    CourseExamViewState m_state;
};
