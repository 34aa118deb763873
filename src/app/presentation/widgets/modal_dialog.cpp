/*
 * Shows a given widget in a window-modal frame over the parent's window and lets one option decide
 * how it may be closed. The constructor turns the options into margins, width and barrier
 * behaviour of the base frame. Later, reject() and closeEvent() ask the same dismissible option,
 * so both ways out stay shut together.
 */
#include "presentation/widgets/modal_dialog.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QPainterPath>
#include <QRegion>
#include <QVBoxLayout>

ModalDialog::ModalDialog(QWidget *content, Options options, QWidget *parent)
    : DialogFrame(parent), m_content(content), m_options(options)
{
    setWindowModality(Qt::WindowModal);
    if (options.dismissible)
        setDismissOnClickOutside(true);
    else
        setCoversWindow(true);
    // The content brings its own background: the panel only holds it.
    panel()->setStyleSheet(QStringLiteral("QFrame#dialogPanel { background: transparent; border: none; }"));
    column()->setContentsMargins(0, 0, 0, 0);
    setPanelWidth(options.maximumWidth);
    if (options.fillHeight) {
        layout()->setAlignment(panel(), Qt::AlignHCenter);
        layout()->setContentsMargins(0, fillMargin, 0, fillMargin);
    }
    if (content) {
        column()->addWidget(content);
        if (options.cornerRadius > 0)
            content->installEventFilter(this);
    }
}

QRect ModalDialog::contentGeometry() const
{
    // The content is held by a QPointer, so one deleted elsewhere gives an empty rectangle here.
    if (!m_content)
        return {};
    return QRect(m_content->mapTo(this, QPoint(0, 0)), m_content->size());
}

void ModalDialog::reject()
{
    if (m_options.dismissible)
        DialogFrame::reject();
}

void ModalDialog::closeEvent(QCloseEvent *event)
{
    // A close from outside (the window system, close()) is a dismissal; accept() and done() do
    // not come here.
    if (!m_options.dismissible) {
        event->ignore();
        return;
    }
    DialogFrame::closeEvent(event);
}

bool ModalDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content && event->type() == QEvent::Resize) {
        QPainterPath corners;
        // The mask is in the content's own coordinates and fits one size only; if it were not cut
        // again at each resize, a content that grew would stay clipped to its old outline.
        corners.addRoundedRect(QRectF(m_content->rect()), m_options.cornerRadius, m_options.cornerRadius);
        m_content->setMask(QRegion(corners.toFillPolygon().toPolygon()));
    }
    return DialogFrame::eventFilter(watched, event);
}
