/*
 * Shows one short message at a time over the bottom of a window. The static entry point finds or
 * makes the host of the widget's window; the host builds a frame from the notice, places it and
 * starts a one-shot timer. The timer, the close button and the action button all end in the same
 * dismissal. The frame sits in no layout, so an event filter on the window places it again when
 * the window's size or layout changes.
 */
#include "presentation/widgets/notice_host.h"

#include "core/localization/app_localizations.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/text_label.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

NoticeHost::NoticeHost(QWidget *window) : QObject(window), m_window(window), m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("notice_host"));
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer); // a notice's duration is never cut short
    connect(m_timer, &QTimer::timeout, this, &NoticeHost::dismiss);
    window->installEventFilter(this);
}

// The host is a direct child of the window, so the search goes one level deep, and the host is
// deleted with its window. `widget` must not be null here; `show` checks that first.
NoticeHost *NoticeHost::of(QWidget *widget)
{
    QWidget *window = widget->window();
    if (auto *host = window->findChild<NoticeHost *>(QString(), Qt::FindDirectChildrenOnly))
        return host;
    return new NoticeHost(window);
}

void NoticeHost::show(QWidget *widget, Notice notice)
{
    if (widget)
        of(widget)->showNotice(std::move(notice));
}

void NoticeHost::showNotice(Notice notice)
{
    // Dismissing first also stops the old timer, which would otherwise close the new notice early.
    dismiss();
    const QString key = notice.key.isEmpty() ? QStringLiteral("app_notice") : notice.key;
    auto *frame = new QFrame(m_window);
    // The key is also the id in the style sheet below, which keeps the fill and border on this
    // frame and off its child widgets, so it must be a valid style sheet id.
    frame->setObjectName(key);
    frame->setAccessibleName(notice.text);
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 10px; }")
                             .arg(key, AppColors::css(notice.background),
                                 AppColors::css(AppColors::withOpacity(AppColors::white, 0.16))));
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(16, 8, 8, 8);
    row->setSpacing(10);
    if (!notice.icon.isEmpty()) {
        auto *icon = new QLabel(frame);
        MaterialIcons::setOn(icon, notice.icon, 20, AppColors::white);
        accessibility::hideFromScreenReaders(icon);
        row->addWidget(icon, 0, Qt::AlignVCenter);
    }
    auto *text = new TextLabel(frame);
    text->setObjectName(key + QStringLiteral("_text"));
    text->setWordWrap(true);
    text->setRole(QStringLiteral("notice"));
    text->setText(notice.text);
    row->addWidget(text, 1);
    if (!notice.actionLabel.isEmpty()) {
        auto *action = new QPushButton(frame);
        action->setObjectName(key + QStringLiteral("_action"));
        action->setAutoDefault(false);
        action->setCursor(Qt::PointingHandCursor);
        action->setText(buttonText(notice.actionLabel));
        AppTheme::setVariant(action, QStringLiteral("noticeAction"));
        action->setStyleSheet(QStringLiteral("QPushButton { color: %1; }").arg(AppColors::css(notice.actionColor)));
        // Dismisses before calling back, so a notice that the callback shows is not the one taken
        // down.
        connect(action, &QPushButton::clicked, this, [this, callback = notice.action] {
            dismiss();
            if (callback)
                callback();
        });
        row->addWidget(action, 0, Qt::AlignVCenter);
    }
    auto *close = new QToolButton(frame);
    close->setObjectName(key + QStringLiteral("_close"));
    close->setIcon(MaterialIcons::icon(u"close", AppColors::white));
    close->setIconSize(QSize(18, 18));
    close->setCursor(Qt::PointingHandCursor);
    const QString closeText = AppLocalizations::text(u"close");
    close->setToolTip(closeText);
    close->setAccessibleName(closeText);
    connect(close, &QToolButton::clicked, this, &NoticeHost::dismiss);
    row->addWidget(close, 0, Qt::AlignVCenter);

    AppTheme::addElevation(frame, 8, QColor(0, 0, 0, 150));
    // `_place` works on `m_current`, so this comes before it.
    m_current = frame;
    frame->ensurePolished(); // the theme's fonts decide the height
    _place();
    frame->show();
    frame->raise();
    accessibility::announce(frame);
    // A zero or negative duration becomes 1 ms.
    m_timer->start(std::max<std::chrono::milliseconds>(notice.duration, std::chrono::milliseconds(1)));
}

void NoticeHost::dismiss()
{
    m_timer->stop();
    if (m_current) {
        m_current->hide();
        // Deletion waits for the event loop because the call may come from a click on a button
        // inside this frame.
        m_current->deleteLater();
        m_current = nullptr;
    }
}

void NoticeHost::_place()
{
    if (!m_current)
        return;
    // A window 1000 wide leaves 952, so the notice is 720 wide at x = 140; one 500 wide gives 452
    // at x = 24.
    const int available = std::max(0, m_window->width() - 2 * insetAcross);
    const int width = std::min(available, maximumWidth);
    QLayout *layout = m_current->layout();
    const int height =
        layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalSizeHint().height();
    m_current->setGeometry((m_window->width() - width) / 2, m_window->height() - insetDown - height, width, height);
}

bool NoticeHost::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        _place();
    return QObject::eventFilter(watched, event);
}
