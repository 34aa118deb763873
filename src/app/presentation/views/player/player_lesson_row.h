#pragma once
// PlayerLessonRow: one lesson in the player's Lectures panel. A round mark (a check for a
// completed lesson, else a play symbol: filled for the playing lesson, outlined for the others),
// the title, the duration in monospace with a "saved offline" symbol, and a lock at the end for a
// locked lesson. The playing lesson's row is tinted. A locked row does not react.
//
// It is a button: pressing it (pointer, Space, Enter) emits clicked(), which the panel turns into
// loading the lesson. Screen readers hear the title and the mark's meaning.

#include "data/models/lesson_model.h"

#include <QAbstractButton>

class PlayerLessonRow : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int markSize = 26;
    static constexpr int rowHeight = 60;

    explicit PlayerLessonRow(QWidget *parent = nullptr);

    // `locked`: shows the lock and takes no input (a locked lesson for a user who cannot open it).
    void setLesson(const LessonModel &lesson, bool isCurrent, bool locked, bool isAr);
    const LessonModel &lesson() const { return m_lesson; }
    bool isCurrent() const { return m_current; }
    bool isLockedForUser() const { return m_locked; }
    // What the mark says: "Completed", "Play lesson" or "Currently playing" (in the language).
    QString markLabel() const;
    // The title as shown (Arabic when it has one and Arabic is on).
    QString shownTitle() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    LessonModel m_lesson;
    bool m_current = false;
    bool m_locked = false;
    bool m_isAr = false;
};
