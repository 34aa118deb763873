/*
 * Shows a modal dialog without a system frame, whose visible body is a styled panel. It has two
 * forms, and _barrierWindow decides which applies: the dialog is either as large as its panel
 * needs, or it covers the parent's whole window with a dark barrier and centres the panel on it.
 * In the covering form showEvent starts watching that window, and each move or resize of it leads
 * through eventFilter to _placeOverWindow, which fits the panel first and the dialog after it.
 */
#include "presentation/widgets/dialog_frame.h"

#include "core/constants/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/decorations.h"
#include "presentation/widgets/text_label.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
constexpr int barrierInset = 16; // the least room kept between the panel and the window's sides
} // namespace

DialogFrame::DialogFrame(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setModal(true);
    // Without this the corners outside the rounded panel would be opaque, and the barrier would
    // hide the window instead of dimming it.
    setAttribute(Qt::WA_TranslucentBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("dialogPanel"));
    m_panel->setStyleSheet(
        QStringLiteral("QFrame#dialogPanel { background: %1; border: 1px solid %2; border-radius: 16px; }")
            .arg(AppColors::css(AppColors::dialogSurface), AppColors::css(AppColors::hairline)));
    outer->addWidget(m_panel);
    m_column = new QVBoxLayout(m_panel);
    m_column->setContentsMargins(24, 22, 24, 18);
    m_column->setSpacing(14);
}

// Goes through setPanelLook, so it also puts the background and the radius of 16 back to their
// defaults. Call it before a custom look, not after.
void DialogFrame::setPanelBorder(const QColor &color, qreal width)
{
    setPanelLook(AppColors::dialogSurface, color, width, 16);
}

// Replaces the panel's whole style sheet. The width never falls below one pixel: 0.4 rounds to 0
// and is raised to 1.
void DialogFrame::setPanelLook(const QColor &background, const QColor &border, qreal borderWidth, int radius)
{
    // Style sheets draw whole pixels: a border of 1.5 is drawn 2 wide.
    const int pixels = std::max(1, int(std::lround(borderWidth)));
    m_panel->setStyleSheet(
        QStringLiteral("QFrame#dialogPanel { background: %1; border: %2px solid %3; border-radius: %4px; }")
            .arg(AppColors::css(background))
            .arg(pixels)
            .arg(AppColors::css(border))
            .arg(radius));
}

void DialogFrame::setPanelMaximumHeight(int height)
{
    m_panelMaximumHeight = height;
    _applyPanelWidth();
}

// Appends the row to the panel's column, so the order of calls is the order on screen. The
// returned title is still empty and its text is the caller's to set. An invalid `iconColor`
// selects the highlight colour.
TextLabel *DialogFrame::addTitleRow(const QString &iconName, const QColor &iconColor)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    QLabel *icon = decorativeGlyph(m_panel, iconName, 24, iconColor.isValid() ? iconColor : AppColors::highlight);
    auto *title = new TextLabel(TextRole::TitleLarge, m_panel);
    title->setWordWrap(true);
    accessibility::markAsHeading(title);
    row->addWidget(icon, 0, Qt::AlignVCenter);
    row->addWidget(title, 1);
    m_column->addLayout(row);
    return title;
}

// Switches the barrier along with the click rule. For a barrier that ignores clicks, use
// setCoversWindow(true) alone.
void DialogFrame::setDismissOnClickOutside(bool dismiss)
{
    m_clickDismisses = dismiss;
    setCoversWindow(dismiss);
}

void DialogFrame::setCoversWindow(bool covers)
{
    m_barrier = covers;
    // Centred, the panel keeps its own size in the middle of the barrier; with no alignment it
    // fills the dialog.
    layout()->setAlignment(m_panel, covers ? Qt::AlignCenter : Qt::Alignment());
}

void DialogFrame::setPanelWidth(int width)
{
    m_panelWidth = width;
    _applyPanelWidth();
}

// A visible dialog over the window must keep the window's size, so only its layout is redone.
// Otherwise the dialog itself shrinks or grows to its content.
void DialogFrame::refit()
{
    if (_barrierWindow() && isVisible())
        layout()->activate();
    else
        adjustSize();
}

// Null means the plain form: the barrier is off or the dialog has no parent to cover.
QWidget *DialogFrame::_barrierWindow() const
{
    if (!m_barrier || !parentWidget())
        return nullptr;
    return parentWidget()->window();
}

void DialogFrame::setPanelFill(QSize maximum, int margin)
{
    m_fillMaximum = maximum;
    m_fillMargin = margin;
    _applyPanelWidth();
}

void DialogFrame::_applyPanelWidth()
{
    // A fill size takes precedence over the width and maximum height below. For a maximum of
    // 1000x500 and a margin of 40, a window of 800x600 leaves room for 720x520, so the panel
    // becomes 720x500. The floor of 200x160 holds even in a smaller window.
    if (m_fillMaximum.isValid() && !m_fillMaximum.isEmpty()) {
        const QWidget *window = _barrierWindow();
        const QSize room = window ? window->size() - QSize(2 * m_fillMargin, 2 * m_fillMargin) : m_fillMaximum;
        m_panel->setFixedSize(std::max(200, std::min(room.width(), m_fillMaximum.width())),
            std::max(160, std::min(room.height(), m_fillMaximum.height())));
        return;
    }
    const QWidget *window = _barrierWindow();
    if (m_panelMaximumHeight > 0) {
        int height = m_panelMaximumHeight;
        if (window)
            height = std::max(160, std::min(height, window->height() - 2 * barrierInset));
        m_panel->setMaximumHeight(height);
    }
    if (m_panelWidth <= 0)
        return;
    int width = m_panelWidth;
    // A width of 560 in a window 500 wide becomes 500 - 32 = 468. In a window 220 wide the floor
    // of 200 wins over the inset.
    if (window)
        width = std::max(200, std::min(width, window->width() - 2 * barrierInset));
    m_panel->setFixedWidth(width);
}

void DialogFrame::_placeOverWindow()
{
    QWidget *window = _barrierWindow();
    if (!window)
        return;
    // The panel first: a panel wider than a shrunk window would hold the dialog (a window whose
    // least size its layout sets) at its old width.
    _applyPanelWidth();
    layout()->activate();
    // The dialog is a window of its own, placed in screen coordinates, hence the mapping of the
    // parent window's corner.
    setGeometry(QRect(window->mapToGlobal(QPoint(0, 0)), window->size()));
}

void DialogFrame::showEvent(QShowEvent *event)
{
    if (QWidget *window = _barrierWindow()) {
        // Repeated shows do no harm: Qt does not register the same filter twice on one object.
        window->installEventFilter(this);
        _placeOverWindow();
    }
    QDialog::showEvent(event);
}

bool DialogFrame::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only observed and still reaches the window.
    if (watched == _barrierWindow() && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        _placeOverWindow();
    return QDialog::eventFilter(watched, event);
}

void DialogFrame::paintEvent(QPaintEvent *event)
{
    if (_barrierWindow()) {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0, 0, 0, 138));
    }
    QDialog::paintEvent(event);
}

void DialogFrame::mousePressEvent(QMouseEvent *event)
{
    // The press position and the panel's geometry are both in the dialog's coordinates, so they
    // compare directly. Presses on the panel, or with dismissal off, take the normal path.
    if (_barrierWindow() && m_clickDismisses && !m_panel->geometry().contains(event->position().toPoint())) {
        event->accept();
        reject();
        return;
    }
    QDialog::mousePressEvent(event);
}
