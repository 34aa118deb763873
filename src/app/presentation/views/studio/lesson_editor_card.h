#pragma once
// LessonEditorCard: one lesson of the curriculum step: its title, duration and the "Free Preview"
// chip, the remove button (only while its module has more than one lesson), the video source with
// "Browse Video" / "Replace Video" and the clear button (while the source is not blank), and the
// status badge (HLS converted, transcoding, local file or stored video; only with a size to show).
//
// A card is made once per lesson and kept while the lesson is in the curriculum; setLesson() writes
// the lesson into it, touching only what differs, so typing keeps the caret. What the instructor
// does goes to the actions with the lesson's identity (its draft key), never its position.
//
// Keys, n the module's number and m the lesson's (1-based):
// course_creator_curriculum_lesson_card_<n>_<m>, course_creator_curriculum_lesson_title_<n>_<m>,
// course_creator_curriculum_lesson_duration_<n>_<m>, course_creator_curriculum_lesson_preview_<n>_<m>,
// course_creator_curriculum_lesson_remove_<n>_<m>, course_creator_curriculum_lesson_video_<n>_<m>,
// course_creator_curriculum_lesson_browse_<n>_<m>, course_creator_curriculum_lesson_clear_<n>_<m>,
// course_creator_curriculum_lesson_badge_<n>_<m>.

#include <QFrame>
#include <QList>

#include <functional>
#include <memory>

class FormField;
class LessonDraft;
class QPushButton;
class QToolButton;
class TagLabel;

class LessonEditorCard : public QFrame {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(quint64 key, const QString &text)> titleEdited;
        std::function<void(quint64 key, const QString &text)> durationEdited;
        std::function<void(quint64 key, const QString &text)> videoEdited;
        std::function<void(quint64 key, bool preview)> previewToggled;
        std::function<void(quint64 key)> removeRequested;
        std::function<void(quint64 key)> browseRequested;
        std::function<void(quint64 key)> clearRequested;
    };

    LessonEditorCard(quint64 key, std::shared_ptr<const Actions> actions, QWidget *parent = nullptr);

    quint64 key() const { return m_key; }
    // Shows `lesson` as lesson `lessonNumber` of module `moduleNumber` (both 1-based).
    void setLesson(const LessonDraft &lesson, int moduleNumber, int lessonNumber, bool canRemove, bool busy, bool ar);

    // Whether the card shows its lesson at this place and in this mode (what only the step changes);
    // a change of the lesson itself is written with setLesson().
    bool shows(int moduleNumber, int lessonNumber, bool canRemove, bool busy, bool ar) const;

    // The controls in reading order, for the step's Tab order.
    QList<QWidget *> controls() const;

private:
    void _build();
    void _applyTexts(bool ar);
    void _applyKeys(int moduleNumber, int lessonNumber);

    const quint64 m_key;
    std::shared_ptr<const Actions> m_actions;
    int m_shownModule = -1;
    int m_shownLesson = -1;
    int m_textsLanguage = -1;
    int m_shownCanRemove = -1;
    int m_shownBusy = -1;
    QString m_shownBadge;

    FormField *m_title = nullptr;
    FormField *m_duration = nullptr;
    QPushButton *m_preview = nullptr;
    QToolButton *m_remove = nullptr;
    FormField *m_video = nullptr;
    QPushButton *m_browse = nullptr;
    QToolButton *m_clear = nullptr;
    TagLabel *m_badge = nullptr;
};
