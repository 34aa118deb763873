#pragma once
// PlayerLecturesPanel: the Lectures tab of the lesson player. The course's lessons in order, the
// playing one marked; pressing a lesson loads it (a locked lesson stays inert unless the user can
// access the administration). When the course has a certificate, the exam card ends the list: its
// button pauses a playing lesson and asks the page to open the course exam.
//
// applyState() reads the view model; the list is rebuilt only when the lessons, the playing
// lesson or the language change.

#include "data/models/lesson_model.h"

#include <QWidget>

#include <functional>
#include <vector>

class LearningPlayerViewModel;
class PlayerLessonRow;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

class PlayerLecturesPanel : public QWidget {
    Q_OBJECT
public:
    explicit PlayerLecturesPanel(LearningPlayerViewModel *viewModel, QWidget *parent = nullptr);

    // What the exam button asks for once the lesson is paused (the page opens the exam page).
    std::function<void()> onOpenExam;

    void applyState();

    QList<PlayerLessonRow *> rows() const;
    QWidget *examCard() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void _rebuild();
    QFrame *_buildExamCard();
    void _openExam();

    LearningPlayerViewModel *m_viewModel;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_list = nullptr;
    // What the list shows, to tell when it must be rebuilt.
    struct Shown {
        std::vector<LessonModel> lessons;
        QString current;
        bool canAccessAdmin = false;
        bool hasCertificate = false;
        bool isAr = false;
        bool operator==(const Shown &) const = default;
    };
    std::optional<Shown> m_shown;
};
