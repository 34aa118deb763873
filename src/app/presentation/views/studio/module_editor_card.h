#pragma once
// ModuleEditorCard: one module of the curriculum step: "Module n Title", the delete button (only
// while there is more than one module), the caption over its lessons, the lessons' cards (placed
// by the step) and "Add Lesson to this Section".
//
// Made once per module and kept while the module is in the curriculum; setModule() writes the
// module into it, touching only what differs. Actions go out with the module's draft key.
//
// Keys, n the module's number (1-based): course_creator_curriculum_module_card_<n>,
// course_creator_curriculum_module_title_<n>, course_creator_curriculum_module_delete_<n>,
// course_creator_curriculum_add_lesson_<n>.

#include <QFrame>
#include <QList>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class FormField;
class LessonEditorCard;
class ModuleDraft;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class TextLabel;

class ModuleEditorCard : public QFrame {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(quint64 key, const QString &text)> titleEdited;
        std::function<void(quint64 key)> deleteRequested;
        std::function<void(quint64 key)> addLessonRequested;
    };

    ModuleEditorCard(quint64 key, std::shared_ptr<const Actions> actions, QWidget *parent = nullptr);

    quint64 key() const { return m_key; }
    void setModule(const ModuleDraft &module, int number, bool canDelete, bool busy, bool ar);
    // Shows these lesson cards (children of this card), in this order.
    void placeLessons(std::vector<LessonEditorCard *> cards);
    // The lesson cards placed, in order (those retired since are left out).
    std::vector<LessonEditorCard *> lessonCards() const;

    // The module's own controls before its lessons, and the one after them.
    QList<QWidget *> leadingControls() const;
    QWidget *addLessonButton() const;

private:
    void _build();
    void _applyTexts(bool ar);

    const quint64 m_key;
    std::shared_ptr<const Actions> m_actions;
    int m_shownNumber = -1;
    int m_textsLanguage = -1;

    FormField *m_title = nullptr;
    QToolButton *m_delete = nullptr;
    TextLabel *m_caption = nullptr;
    QVBoxLayout *m_lessonColumn = nullptr;
    QPushButton *m_addLesson = nullptr;
    std::vector<QPointer<LessonEditorCard>> m_lessonCards;
};
