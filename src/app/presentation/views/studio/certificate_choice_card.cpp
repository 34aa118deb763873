/*
 * Paints a selectable card and reports when the user picks it. A click or key press only emits
 * chosen(); the card does not mark itself, so its owner has to answer by calling setChosen on the
 * cards concerned. The chosen flag and the accent colour decide how paintEvent draws border and
 * fill, and setChosen and the focus events request the repaint.
 */
#include "presentation/views/studio/certificate_choice_card.h"

#include "core/constants/app_colors.h"
#include "presentation/widgets/tag_label.h"
#include "presentation/widgets/text_label.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The focus ring reuses this radius less its inset of 4, giving 10, so its corners run parallel to
// the border.
constexpr qreal cardRadius = 14.0;

} // namespace

CertificateChoiceCard::CertificateChoiceCard(const QString &key, const QColor &accent, QWidget *parent)
    : QFrame(parent), m_accent(accent)
{
    setObjectName(key);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(8);
    m_title = new TextLabel(TextRole::TitleMedium, this);
    m_title->setWordWrap(true);
    m_badge = new TagLabel(this);
    m_line = new TextLabel(TextRole::BodyMedium, this);
    m_line->setWordWrap(true);
    column->addWidget(m_title);
    column->addWidget(m_badge, 0, Qt::AlignLeading);
    column->addWidget(m_line);
    column->addStretch(1);
}

void CertificateChoiceCard::setTexts(const QString &title, const QString &badge, const QString &line)
{
    m_title->setText(title);
    m_badge->setTag(badge, TagLabel::Look{.color = m_accent, .fillOpacity = 0.15, .borderOpacity = 0.4});
    // An empty badge is hidden, so it takes no room in the column. Screen readers get the title
    // and the line, not the badge.
    m_badge->setVisible(!badge.isEmpty());
    m_line->setText(line);
    setAccessibleName(title);
    setAccessibleDescription(line);
}

void CertificateChoiceCard::setChosen(bool chosen)
{
    // Repeating the current value costs no palette change and no repaint.
    if (m_chosen == chosen)
        return;
    m_chosen = chosen;
    QPalette titlePalette = m_title->palette();
    titlePalette.setColor(QPalette::WindowText, chosen ? m_accent : AppColors::textPrimary);
    m_title->setPalette(titlePalette);
    update();
}

void CertificateChoiceCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal width = m_chosen ? 2.5 : 1.0;
    // A pen is centred on its path, so the box shrinks by half the pen width, 1.25 on each side
    // when chosen and 0.5 otherwise. Without that the outer half of the stroke would be cut off.
    const QRectF box = QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
    painter.setPen(QPen(m_chosen ? m_accent : AppColors::withOpacity(AppColors::outline, 0.8), width));
    painter.setBrush(AppColors::withOpacity(m_accent, m_chosen ? 0.10 : 0.03));
    painter.drawRoundedRect(box, cardRadius, cardRadius);
    if (hasFocus()) {
        painter.setPen(QPen(AppColors::highlight, 1.5, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(4, 4, -4, -4), cardRadius - 4, cardRadius - 4);
    }
}

void CertificateChoiceCard::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the card does not count, so a press can be cancelled by dragging away.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        setFocus(Qt::MouseFocusReason);
        emit chosen();
        return;
    }
    QFrame::mouseReleaseEvent(event);
}

void CertificateChoiceCard::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit chosen();
        return;
    default:
        // Other keys go to the base class, which leaves them unaccepted so that a parent can
        // handle them.
        QFrame::keyPressEvent(event);
    }
}

void CertificateChoiceCard::focusInEvent(QFocusEvent *event)
{
    QFrame::focusInEvent(event);
    // The dashed ring is drawn by hand in paintEvent, so a focus change has to request a repaint.
    update();
}

void CertificateChoiceCard::focusOutEvent(QFocusEvent *event)
{
    QFrame::focusOutEvent(event);
    update();
}
