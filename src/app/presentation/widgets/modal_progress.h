#pragma once
// ModalProgress: a turning ring, and a line of text when given, over the dimmed window while
// work runs that the user must wait for. Neither a click outside nor Escape closes it.
//
//   QPointer<ModalProgress> progress = ModalProgress::open(this);
//   trackAction(this, m_state.open, m_api->getInstructorCourseDetail(id),
//       [progress](const Result<Json> &r) { if (progress) progress->finish(); ... });
//
// It belongs to the widget it was opened over and goes with it.

#include "presentation/widgets/modal_dialog.h"

#include <QColor>
#include <QPointer>
#include <QString>

class QLabel;
class QTimer;

class ModalProgress : public ModalDialog {
    Q_OBJECT
public:
    // Shows a progress over the window of `over` at once (window-modal). `text` may be empty; the
    // ring turns in `ringColor` (the highlight when not given).
    static QPointer<ModalProgress> open(QWidget *over, const QString &text = {}, const QColor &ringColor = QColor());

    // Closes and deletes it.
    void finish();

private:
    ModalProgress(const QString &text, const QColor &ringColor, QWidget *parent);
    void _turn();

    QLabel *m_ring = nullptr;
    QTimer *m_timer = nullptr;
    QColor m_ringColor;
    int m_angle = 0;
};
