#pragma once
// Small pieces the player's side panels are made of: cards, dividers, glyphs, the position texts and
// the delivery mark of notes and chat messages. Every label here shows plain text.

#include "core/constants/app_colors.h"
#include "presentation/viewmodels/learning_player_view_model.h"

#include <QBoxLayout>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

class QBoxLayout;
class QVBoxLayout;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace playerpanel {

// Side-panel colours beyond the palette.
inline const QColor panelBackground = AppColors::dialogSurface;
inline const QColor markDark = AppColors::argb(0xFF131824);
inline const QColor markGrey = AppColors::argb(0xFF94A3B8);
inline const QColor viewerName = AppColors::argb(0xFFFF6B81);

// A rounded card (the panel surface with a hairline border).
QFrame *card(QWidget *parent, const QString &objectName = {});
// A plain-text label in the body face: size in px, weight, colour; wraps when asked.
QLabel *text(QWidget *parent, qreal size, int weight, const QColor &color, bool wrap = false);
// A small text button with the accent colour (retry, jump to, tag).
QPushButton *linkButton(QWidget *parent, const QString &objectName);

// The widgets of type T directly in a layout, in order.
template <typename T>
QList<T *> widgetsIn(const QBoxLayout *layout);

// The tail of a panel's column: the line shown while the list is empty (key `emptyKey`), the
// list's own layout (10 apart) and the stretch under it. Returns the list's layout.
QVBoxLayout *emptyLineAndList(QWidget *content, QVBoxLayout *column, const QString &emptyKey, QLabel **emptyLine);

// Deletes every item of a layout (widgets through discardWidget, so a widget whose own signal
// runs may be among them).
void clearLayout(QBoxLayout *layout);

// Where the keyboard focus is inside `container`, as the object names from it down to the focused
// widget (empty when the focus is elsewhere); restoreFocus finds that widget again after a rebuild.
QStringList focusPath(const QWidget *container);
void restoreFocus(QWidget *container, const QStringList &path);

// The delivery mark of a note or message made here: "Not saved" / "Saving…" or "Not sent" /
// "Sending…" in the current language; empty when delivered.
QString noteMark(LearningPlayerViewModel::Delivery delivery);
QString chatMark(LearningPlayerViewModel::Delivery delivery);

// The mark row of a note or message made here that the server has not taken: a glyph, the mark
// text (key: keyPrefix + "_mark") and, when it failed, a retry button (keyPrefix + "_retry_btn").
struct DeliveryMark {
    QBoxLayout *row = nullptr;
    QLabel *label = nullptr;
    QPushButton *retry = nullptr; // only for Failed
};
DeliveryMark deliveryMark(
    QWidget *parent, LearningPlayerViewModel::Delivery delivery, const QString &markText, const QString &keyPrefix);

// The position of the view model's video as the panels show it ("00:00" without a video).
QString positionText(const LearningPlayerViewModel &viewModel);

// The first word of a name (the text up to its first blank); the whole name without a blank.
QString firstWord(const QString &name);

template <typename T>
QList<T *> widgetsIn(const QBoxLayout *layout)
{
    QList<T *> found;
    for (int i = 0; i < layout->count(); ++i) {
        if (auto *widget = qobject_cast<T *>(layout->itemAt(i)->widget()))
            found << widget;
    }
    return found;
}

} // namespace playerpanel
