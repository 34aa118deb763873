#pragma once
// LessonCompletedOverlay: the card the player controls show in their centre when a lesson has
// ended. It names the lesson, offers the next lesson (or says that this was the last one), the
// previous lesson and a replay. It never moves on by itself. Titles follow the interface language
// (Arabic title when Arabic and not empty, else the English one).
//
// Keys: "lesson_completed_overlay" (the card), "end_overlay_next_lesson_btn",
// "end_overlay_prev_lesson_btn", "end_overlay_replay_btn".

#include "data/models/lesson_model.h"

#include <QFrame>

#include <optional>

class ElidingLabel;
class LineClampLabel;
class QBoxLayout;
class QLabel;
class QPushButton;

class LessonCompletedOverlay : public QFrame {
    Q_OBJECT
public:
    static constexpr int maxWidth = 460;
    static constexpr int compactMaxWidth = 340;

    explicit LessonCompletedOverlay(QWidget *parent = nullptr);

    // The lessons named on the card; no next lesson: the final-lesson text and no next button; no
    // previous lesson: no previous button and no "Previous: " line.
    void setLessons(const std::optional<LessonModel> &current, const std::optional<LessonModel> &previous,
        const std::optional<LessonModel> &next);
    // Compact players get the narrower card.
    void setCompact(bool compact);
    // Reads the texts again in the current language.
    void retranslate();

    // What the card shows (for tests and automation).
    QString titleText() const;
    QString messageText() const;
    QString nextTitleText() const;
    QString previousLineText() const;

signals:
    void nextRequested();
    void previousRequested();
    void replayRequested();

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void _apply();
    void _applyFonts();
    // Lays the previous and replay buttons side by side, or one above the other when narrow.
    void _wrapButtonRow();

    std::optional<LessonModel> m_current;
    std::optional<LessonModel> m_previous;
    std::optional<LessonModel> m_next;
    bool m_compact = false;

    QLabel *m_badgeText;
    LineClampLabel *m_title;
    QLabel *m_message;
    QFrame *m_nextBox;
    ElidingLabel *m_nextTitle;
    QPushButton *m_nextButton;
    QBoxLayout *m_buttonRow;
    QPushButton *m_previousButton;
    QPushButton *m_replayButton;
    ElidingLabel *m_previousLine;
};
