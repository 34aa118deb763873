#pragma once
// CourseCreatorCurriculumStep: the second step of the course creator, the curriculum (modules of
// video lessons) and the downloadable resources, made by hand, by importing a course folder (the
// browse button, or a path typed into the field and Enter or "Import") or by dropping files and
// folders on the window. The rules live in creatorcurriculum (course_creator_curriculum.h).
//
// It edits the creator's state and nothing else. A change of the lists goes through `changed` (the
// dialog applies the whole state again); typing in a card writes into its record and updates only
// that card. applyState() writes the state into the widgets without recreating any: a module,
// lesson or resource card is made the first time the step shows it and kept while its record
// stays, so a curriculum of hundreds of lessons stays quick to edit. Many missing cards (a large
// folder imported) are made in slices of time, first ones first, so the step shows at once.
//
// Picks, measurements and scans find their record again by its draft key when they end: a result
// for a record removed meanwhile, or after the creator closed, is dropped.
//
// Keys (the step itself is the dialog's course_creator_step_content_1):
// course_creator_curriculum_import_panel,
// course_creator_curriculum_browse_folder_btn, course_creator_curriculum_folder_path_field,
// course_creator_curriculum_import_btn, course_creator_curriculum_summary_card
// (course_creator_curriculum_summary_text), course_creator_curriculum_add_module_btn,
// course_creator_curriculum_add_resource_btn, course_creator_curriculum_resources_empty_note,
// course_creator_curriculum_notice (the step's notices), and the cards' keys
// (module_editor_card.h, lesson_editor_card.h, resource_editor_card.h).

#include "presentation/views/studio/lesson_editor_card.h"
#include "presentation/views/studio/module_editor_card.h"
#include "presentation/views/studio/resource_editor_card.h"

#include <QHash>
#include <QTimer>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <vector>

struct CourseCreatorState;
class BusyButton;
class FormField;
class QFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;
class TextLabel;

class CourseCreatorCurriculumStep : public QWidget {
    Q_OBJECT
public:
    // Up to this many missing cards are made at once; more are made in slices of time.
    static constexpr qint64 cardsMadeAtOnce = 24;
    static constexpr qint64 firstCardSliceMs = 12;
    static constexpr qint64 laterCardSliceMs = 8;

    CourseCreatorCurriculumStep(CourseCreatorState &state, std::function<void()> changed, QWidget *parent = nullptr);
    ~CourseCreatorCurriculumStep() override;

    void applyState();
    // A dropped list (the dialog has checked that it is open and not publishing).
    void handleDrop(const QStringList &paths);
    // Imports a course folder: one at a time; its result replaces the curriculum.
    void importFolder(const QString &path);

    // The first and last controls of the step, for the dialog's Tab order.
    QWidget *firstControl() const;
    QWidget *lastControl() const;
    // Whether every record has its card (none are still being made).
    bool allCardsMade() const { return !m_moreCards.isActive() && !m_cardsPending; }

protected:
    bool focusNextPrevChild(bool next) override;

private:
    void _build();
    QWidget *_buildImportPanel();
    void _applyTexts(bool ar);
    void _applyModules(bool ar);
    void _applyResources(bool ar);
    QList<QWidget *> _readingOrder() const;
    void _changed();
    void _notice(const QString &text, const QColor &color, int seconds = 0);
    void _refreshLesson(quint64 key);

    void _importFromFolderDialog();
    void _importTypedPath();
    void _pickVideoForLesson(quint64 lessonKey);
    void _pickFileForResource(quint64 resourceKey);
    QCoro::Task<void> _addDroppedVideo(QString path);
    void _addDroppedFile(const QString &path);

    CourseCreatorState &m_state;
    std::function<void()> m_changed;
    int m_textsLanguage = -1;
    bool m_cardsPending = false;
    bool m_showAgain = true; // the step was away: every card is written anew when it shows

    QFrame *m_importPanel = nullptr;
    TextLabel *m_importHeading = nullptr;
    TextLabel *m_importText = nullptr;
    BusyButton *m_browseFolder = nullptr;
    FormField *m_folderPath = nullptr;
    QPushButton *m_import = nullptr;
    QFrame *m_summaryCard = nullptr;
    TextLabel *m_summaryText = nullptr;
    TextLabel *m_curriculumHeading = nullptr;
    TextLabel *m_curriculumLine = nullptr;
    QPushButton *m_addModule = nullptr;
    QVBoxLayout *m_moduleColumn = nullptr;
    TextLabel *m_resourcesHeading = nullptr;
    TextLabel *m_resourcesLine = nullptr;
    QPushButton *m_addResource = nullptr;
    QVBoxLayout *m_resourceColumn = nullptr;
    TextLabel *m_resourcesEmpty = nullptr;

    std::shared_ptr<const ModuleEditorCard::Actions> m_moduleActions;
    std::shared_ptr<const LessonEditorCard::Actions> m_lessonActions;
    std::shared_ptr<const ResourceEditorCard::Actions> m_resourceActions;
    QHash<quint64, ModuleEditorCard *> m_moduleCards;
    QHash<quint64, LessonEditorCard *> m_lessonCards;
    QHash<quint64, ResourceEditorCard *> m_resourceCards;
    std::vector<ModuleEditorCard *> m_shownModules;
    std::vector<ResourceEditorCard *> m_shownResources;
    QTimer m_moreCards;
};
