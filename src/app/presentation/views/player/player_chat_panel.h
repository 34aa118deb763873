#pragma once
// PlayerChatPanel: the Chat tab of the lesson player, a direct chat with the course's instructor.
// A header (the instructor's avatar with a presence dot, name, verified mark and role), the
// messages oldest first (PlayerChatBubble; the list does not scroll by itself), and the composer:
// "Tag @ <position>" puts the position in front of the input's text (once), a one-line input
// "Ask <first name>..." and a send button. Sending a blank text does nothing and keeps the input.

#include "presentation/viewmodels/learning_player_view_model.h"

#include <QWidget>

#include <optional>
#include <vector>

class AvatarBadge;
class ElidingLabel;
class PlayerChatBubble;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class TextField;

class PlayerChatPanel : public QWidget {
    Q_OBJECT
public:
    explicit PlayerChatPanel(LearningPlayerViewModel *viewModel, QWidget *parent = nullptr);

    void applyState();

    TextField *input() const { return m_input; }
    QToolButton *sendButton() const { return m_send; }
    QPushButton *tagButton() const { return m_tag; }
    QString instructorName() const;
    QList<PlayerChatBubble *> bubbles() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void _retranslate();
    void _rebuildMessages();
    void _send();
    void _tagPosition();

    LearningPlayerViewModel *m_viewModel;
    AvatarBadge *m_avatar = nullptr;
    ElidingLabel *m_name = nullptr;
    QLabel *m_role = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_list = nullptr;
    QPushButton *m_tag = nullptr;
    QLabel *m_caption = nullptr;
    TextField *m_input = nullptr;
    QToolButton *m_send = nullptr;

    struct Shown {
        std::vector<LearningPlayerViewModel::CreatorChatEntry> entries;
        bool isAr = false;
        bool operator==(const Shown &) const = default;
    };
    std::optional<Shown> m_shown;
};
