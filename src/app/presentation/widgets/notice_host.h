#pragma once

#include "core/constants/app_colors.h"

#include <QColor>
#include <QFrame>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>

class QTimer;
class QWidget;

// A transient notice: a short message that floats over the bottom of a window for a while.
//   Notice(text, AppColors::success).withIcon(u"check_circle"_s).withAction(label, [] { ... })
struct Notice {
    explicit Notice(QString message, QColor fill = AppColors::surface)
        : text(std::move(message)), background(std::move(fill))
    {
    }
    Notice withDuration(std::chrono::milliseconds shown) &&
    {
        duration = shown;
        return std::move(*this);
    }
    Notice withIcon(QString glyph) &&
    {
        icon = std::move(glyph);
        return std::move(*this);
    }
    Notice withAction(QString label, std::function<void()> callback, QColor color = AppColors::highlight) &&
    {
        actionLabel = std::move(label);
        action = std::move(callback);
        actionColor = std::move(color);
        return std::move(*this);
    }
    Notice withKey(QString name) &&
    {
        key = std::move(name);
        return std::move(*this);
    }

    QString text;
    QColor background;
    std::chrono::milliseconds duration{4000};
    QString icon;        // a glyph of the icon font shown before the text; empty: none
    QString actionLabel; // the label of an action button; empty: none
    std::function<void()> action;
    QColor actionColor = AppColors::highlight;
    QString key; // objectName of the notice (its text: key + "_text"); empty: "app_notice"
};

// Shows notices over one window, one at a time: a new notice replaces the shown one. A notice
// floats 24 from the window's sides and 18 from its bottom (at most 720 wide, centred), has a white
// close button, and goes after its duration, on its close button, or after its action.
//
//   NoticeHost::show(this, Notice(texts.translate(u"saved"), AppColors::success));
class NoticeHost : public QObject {
    Q_OBJECT
public:
    static constexpr int insetAcross = 24;
    static constexpr int insetDown = 18;
    static constexpr int maximumWidth = 720;

    // The host of the window that holds `widget`, made on first use.
    static NoticeHost *of(QWidget *widget);
    // Shows a notice over the window that holds `widget`.
    static void show(QWidget *widget, Notice notice);

    void showNotice(Notice notice);
    void dismiss();
    // The shown notice, or null.
    QFrame *currentNotice() const { return m_current; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit NoticeHost(QWidget *window);
    void _place();

    QWidget *m_window = nullptr;
    QPointer<QFrame> m_current;
    QTimer *m_timer = nullptr;
};
