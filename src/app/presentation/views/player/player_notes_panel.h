#pragma once
// PlayerNotesPanel: the Notes tab of the lesson player. The top card shows "Bookmark @ <position>"
// (following playback), a two-line input and "Save Note", which adds a note at the video's
// position and clears the input (also a blank one, which adds nothing). Below: the notes, newest
// made here first, each a PlayerNoteCard that seeks to its moment; a note the server has not taken
// is marked "Not saved" with a retry.

#include "presentation/viewmodels/learning_player_view_model.h"

#include <QWidget>

#include <optional>
#include <vector>

class PlayerNoteCard;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

class PlayerNotesPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int inputLines = 2;

    explicit PlayerNotesPanel(LearningPlayerViewModel *viewModel, QWidget *parent = nullptr);

    void applyState();

    QPlainTextEdit *input() const { return m_input; }
    QPushButton *saveButton() const { return m_save; }
    QString bookmarkText() const;
    QList<PlayerNoteCard *> cards() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void _retranslate();
    void _rebuildList();
    void _save();

    LearningPlayerViewModel *m_viewModel;
    QLabel *m_bookmark = nullptr;
    QPlainTextEdit *m_input = nullptr;
    QPushButton *m_save = nullptr;
    QLabel *m_empty = nullptr;
    QVBoxLayout *m_list = nullptr;
    QScrollArea *m_scroll = nullptr;

    struct Shown {
        std::vector<LectureNoteModel> notes;
        std::vector<LearningPlayerViewModel::Delivery> deliveries;
        bool isAr = false;
        bool operator==(const Shown &) const = default;
    };
    std::optional<Shown> m_shown;
};
