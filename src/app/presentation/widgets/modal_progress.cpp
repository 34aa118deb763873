/*
 * Puts a turning ring, with optional text, in a dialog that the user cannot dismiss. open() builds
 * and shows it, a timer then redraws the ring, and finish() stops the timer and closes the dialog
 * through accept(), which the base class leaves open to the owner.
 */
#include "presentation/widgets/modal_progress.h"

#include "core/constants/app_colors.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/busy_button.h"
#include "presentation/widgets/text_label.h"

#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QWidget *progressPanel(const QString &text)
{
    auto *panel = new QFrame;
    panel->setObjectName(QStringLiteral("modal_progress_panel"));
    // The object name in the selector matters: the QLabels inside are QFrames too and would
    // otherwise take the same border and background.
    panel->setStyleSheet(
        QStringLiteral("QFrame#modal_progress_panel { background: %1; border: 1px solid %2; border-radius: 16px; }")
            .arg(AppColors::css(AppColors::dialogSurface), AppColors::css(AppColors::hairline)));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(28, 24, 28, 24);
    column->setSpacing(14);
    auto *ring = new QLabel(panel);
    ring->setObjectName(QStringLiteral("modal_progress_ring"));
    ring->setAlignment(Qt::AlignCenter);
    ring->setFixedSize(40, 40);
    accessibility::hideFromScreenReaders(ring);
    column->addWidget(ring, 0, Qt::AlignHCenter);
    if (!text.isEmpty()) {
        auto *label = new TextLabel(panel);
        label->setObjectName(QStringLiteral("modal_progress_text"));
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        label->setText(text);
        column->addWidget(label);
    }
    // The ring is hidden from screen readers, so the panel itself carries the text for them.
    panel->setAccessibleName(text);
    return panel;
}

} // namespace

QPointer<ModalProgress> ModalProgress::open(QWidget *over, const QString &text, const QColor &ringColor)
{
    auto *progress = new ModalProgress(text, ringColor, over);
    progress->setAttribute(Qt::WA_DeleteOnClose);
    // The static open() hides the inherited one, so the call has to name QDialog.
    progress->QDialog::open();
    return progress;
}

ModalProgress::ModalProgress(const QString &text, const QColor &ringColor, QWidget *parent)
    : ModalDialog(
          progressPanel(text), Options{.maximumWidth = text.isEmpty() ? 96 : 320, .dismissible = false}, parent),
      m_timer(new QTimer(this)), m_ringColor(ringColor.isValid() ? ringColor : AppColors::highlight)
{
    // The panel was built in the base class's initializer, before this object had members to keep
    // the ring in, so it is looked up by name. The name must match the one in progressPanel(), as
    // _turn() relies on the result.
    m_ring = content()->findChild<QLabel *>(QStringLiteral("modal_progress_ring"));
    setObjectName(QStringLiteral("modal_progress"));
    m_timer->setInterval(16);
    connect(m_timer, &QTimer::timeout, this, &ModalProgress::_turn);
    m_timer->start();
    _turn();
}

void ModalProgress::finish()
{
    m_timer->stop();
    accept();
}

void ModalProgress::_turn()
{
    // 8 degrees every 16 ms make a full turn in 45 ticks, about 0.72 s; 352 + 8 wraps to 0.
    m_angle = (m_angle + 8) % 360;
    m_ring->setPixmap(BusyButton::ringPixmap(32, m_ringColor, m_angle, devicePixelRatioF()));
}
