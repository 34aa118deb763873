#pragma once
// ResourceEditorCard: one downloadable resource of the curriculum step: its title, the type menu
// (six labelled types; a type that is none of them, such as a dropped file's bare extension, shows
// as one more, unlabelled entry until another is chosen), the remove button, the path and "Browse
// File".
//
// Made once per resource and kept while the resource is in the course; setResource() writes it in,
// touching only what differs. Actions go out with the resource's draft key.
//
// Keys, r the resource's number (1-based): course_creator_curriculum_resource_card_<r>,
// course_creator_curriculum_resource_title_<r>, course_creator_curriculum_resource_type_<r>,
// course_creator_curriculum_resource_remove_<r>, course_creator_curriculum_resource_path_<r>,
// course_creator_curriculum_resource_browse_<r>.

#include <QFrame>
#include <QList>

#include <functional>
#include <memory>

class FormField;
class ProjectAssetDraft;
class QComboBox;
class QPushButton;
class QToolButton;
class TextLabel;

class ResourceEditorCard : public QFrame {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(quint64 key, const QString &text)> titleEdited;
        std::function<void(quint64 key, const QString &type)> typeChosen;
        std::function<void(quint64 key, const QString &text)> pathEdited;
        std::function<void(quint64 key)> removeRequested;
        std::function<void(quint64 key)> browseRequested;
    };

    ResourceEditorCard(quint64 key, std::shared_ptr<const Actions> actions, QWidget *parent = nullptr);

    quint64 key() const { return m_key; }
    void setResource(const ProjectAssetDraft &resource, int number, bool busy, bool ar);

    // The controls in reading order, for the step's Tab order.
    QList<QWidget *> controls() const;

private:
    void _build();
    void _applyTexts(bool ar);
    void _showType(const QString &type, bool ar);

    const quint64 m_key;
    std::shared_ptr<const Actions> m_actions;
    int m_shownNumber = -1;
    int m_textsLanguage = -1;

    FormField *m_title = nullptr;
    TextLabel *m_typeLabel = nullptr;
    QComboBox *m_type = nullptr;
    QToolButton *m_remove = nullptr;
    FormField *m_path = nullptr;
    QPushButton *m_browse = nullptr;
};
