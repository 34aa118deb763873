#pragma once
// PlayerCourseWorkspace: the course panel's tabs and their contents, one widget that the player page
// places where its layout wants it (the wide layout's side panel, under the video in the narrow
// layout, or the full-screen layout's sheet). The four tabs, always in this order, each an icon
// above its text: Lectures, Chat, Notes, Q&A. Moving it between places keeps what is typed, the
// posting state and the lists.

#include <QWidget>

#include <functional>

class LearningPlayerViewModel;
class PlayerChatPanel;
class PlayerLecturesPanel;
class PlayerNotesPanel;
class PlayerQaPanel;
class KeyedTabBar;
class QAbstractButton;
class QStackedWidget;

class PlayerCourseWorkspace : public QWidget {
    Q_OBJECT
public:
    enum Tab { LecturesTab = 0, ChatTab = 1, NotesTab = 2, QaTab = 3 };
    static constexpr int tabCount = 4;

    explicit PlayerCourseWorkspace(LearningPlayerViewModel *viewModel, QWidget *parent = nullptr);

    // Reads the view model into every tab.
    void applyState();

    int currentTab() const;
    void setCurrentTab(int tab);

    PlayerLecturesPanel *lecturesPanel() const { return m_lectures; }
    PlayerChatPanel *chatPanel() const { return m_chat; }
    PlayerNotesPanel *notesPanel() const { return m_notes; }
    PlayerQaPanel *qaPanel() const { return m_qa; }
    QAbstractButton *tabButton(int tab) const;
    KeyedTabBar *tabBar() const { return m_tabs; }

signals:
    void currentTabChanged(int tab);

protected:
    void changeEvent(QEvent *event) override;

private:
    void _retranslate();

    KeyedTabBar *m_tabs = nullptr;
    QStackedWidget *m_stack = nullptr;
    PlayerLecturesPanel *m_lectures = nullptr;
    PlayerChatPanel *m_chat = nullptr;
    PlayerNotesPanel *m_notes = nullptr;
    PlayerQaPanel *m_qa = nullptr;
};
