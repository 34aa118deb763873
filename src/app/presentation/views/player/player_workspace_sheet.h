#pragma once
// PlayerWorkspaceSheet: the course workspace sheet of the player's full-screen layout. It covers the
// player page with a dimming barrier and rises from the bottom, 85 % of the page's height (the page
// fills the window) and at most maxWidth wide, with a header (the course title and a close button
// "player_sheet_close_btn") above the page's own PlayerCourseWorkspace, which it holds while open:
// what is typed and the posting state are the page's. It opens on the Chat tab and keeps its own
// tab selection; the page's selection comes back when it closes.
//
// It closes by its close button, Escape, or a click on the barrier; then it emits closed() and
// deletes itself from the event loop. The page takes its workspace back on closed().

#include <QWidget>

class ElidingLabel;
class PlayerCourseWorkspace;
class QFrame;
class QToolButton;
class QVariantAnimation;
class QVBoxLayout;

class PlayerWorkspaceSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr double heightFraction = 0.85;
    static constexpr int maxWidth = 720;
    static constexpr int riseMs = 180;

    // Covers `page` and takes `workspace` in (on its Chat tab).
    PlayerWorkspaceSheet(QWidget *page, PlayerCourseWorkspace *workspace);

    void setTitle(const QString &title);
    QString title() const;
    QFrame *panel() const { return m_panel; }
    QToolButton *closeButton() const { return m_close; }
    // Where the panel rests once it has risen.
    QRect restingPanelRect() const;
    // The tab the page had selected when the sheet opened.
    int pageTab() const { return m_pageTab; }

    void dismiss();

signals:
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void _place();

    QFrame *m_panel = nullptr;
    ElidingLabel *m_title = nullptr;
    QToolButton *m_close = nullptr;
    QVBoxLayout *m_slot = nullptr;
    QVariantAnimation *m_rise = nullptr;
    double m_risen = 0.0; // 0: below the page, 1: resting
    int m_pageTab = 0;
    bool m_closing = false;
};
