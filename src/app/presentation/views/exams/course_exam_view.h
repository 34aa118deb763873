#pragma once
// CourseExamView: a course's final certification exam, pushed over the course page (and the
// player) with the context's course and user. Single-choice questions shown all at once, an
// optional university or organisation printed on the certificate, one submission that the
// academy grades, and the result with the issued certificate.
//
// Loads the exam once, when it is made (the read never fails: a stand-by exam without questions
// on any failure); it takes no new values afterwards. Answers are keyed by the question's id, or,
// for a question without one, by its 0-based position written in digits; whatever is chosen is
// sent, also a partial or empty set. A refused submission shows the academy's message under the
// university field and in a red notice, and keeps the answers. "Retake Assessment" (after a fail)
// empties the answers and keeps the university. "View Certificate" (a pass with a certificate)
// opens the certificate dialog. "Back to Course" and the back arrow close the page.
//
// A page of the page pattern (presentation/pages/page_task.h).

#include "data/models/exam_model.h"
#include "data/models/exam_result_model.h"
#include "data/services/api_service.h"
#include "presentation/pages/loadable.h"
#include "presentation/pages/page_context.h"

#include <QString>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class BusyButton;
class ExamQuestionCard;
class InlineBanner;
class LedgerSkeletonList;
class LongListView;
class OfficialCertificateCard;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class TextField;
class TextLabel;
template <class T>
class RecordListModel;

struct CourseExamViewState {
    Loadable<ExamModel> exam; // loading: the skeleton
    ActionState submitting;
    std::optional<QString> submitError;
    ApiService::ExamAnswers answers; // question key -> chosen option
    bool showResult = false;
    ExamResultModel result; // the last graded submission (shown while showResult)
};

class CourseExamView : public QWidget {
    Q_OBJECT
public:
    static constexpr int maximumBodyWidth = 920;

    explicit CourseExamView(PageContext context, QWidget *parent = nullptr);
    ~CourseExamView() override;

    const CourseExamViewState &state() const { return m_state; }
    // The key a question's answer is sent under: its id, else its position.
    static QString questionKey(const ExamQuestionModel &question, int position);

protected:
    void changeEvent(QEvent *event) override;

private:
    void _build();
    QWidget *_buildTopBar();
    QWidget *_buildQuestionsSection();
    QWidget *_buildResultSection();
    void _applyState();
    void _applyQuestions(const ExamModel *exam, bool ar);
    void _applyResult(bool ar);

    void _loadCourseExam();
    void _submitExam();
    void _choose(const QString &key, int index);
    void _retake();

    PageContext m_context;
    std::shared_ptr<ApiService> m_api;
    CourseExamViewState m_state;
    std::optional<ExamModel> m_shownExam; // the exam the question cards were built for

    TextLabel *m_heading = nullptr;
    TextLabel *m_courseTitle = nullptr;
    QToolButton *m_back = nullptr;
    QScrollArea *m_scroll = nullptr;
    LedgerSkeletonList *m_skeleton = nullptr;

    QWidget *m_questions = nullptr;
    QFrame *m_empty = nullptr;
    TextLabel *m_emptyText = nullptr;
    QFrame *m_header = nullptr;
    TextLabel *m_examTitle = nullptr;
    TextLabel *m_meta = nullptr;
    BusyButton *m_submit = nullptr;
    TextLabel *m_universityLabel = nullptr;
    TextField *m_university = nullptr;
    InlineBanner *m_submitError = nullptr;
    RecordListModel<ExamQuestionModel> *m_cardModel = nullptr;
    LongListView *m_cardList = nullptr;
    // The question cards on screen now.
    std::vector<ExamQuestionCard *> _shownCards() const;
    void _applyCard(ExamQuestionCard *card, bool ar) const;

    QWidget *m_resultSection = nullptr;
    QFrame *m_resultPanel = nullptr;
    QLabel *m_resultIcon = nullptr;
    TextLabel *m_resultTitle = nullptr;
    TextLabel *m_scoreLine = nullptr;
    TextLabel *m_resultMessage = nullptr;
    QWidget *m_certificateSlot = nullptr;
    QVBoxLayout *m_certificateLayout = nullptr;
    OfficialCertificateCard *m_certificateCard = nullptr;
    QPushButton *m_retake = nullptr;
    QPushButton *m_viewCertificate = nullptr;
    QPushButton *m_backToCourse = nullptr;
};
