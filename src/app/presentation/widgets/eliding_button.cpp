/*
 * Keeps the whole label in m_fullText and hands QPushButton only what fits the current width. New
 * text, resizes and font or style changes all run _elide again. The size hints are measured from
 * the whole text or a lone ellipsis, not from the label shown, so cutting the label does not
 * shrink the width the button asks for.
 */
#include "presentation/widgets/eliding_button.h"

#include <QEvent>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

constexpr int iconTextGap = 4; // the gap Qt's styles leave between a button's icon and its text

// Turns the escaped "&&" of a button label into the plain "&" for places that show it literally,
// such as the tooltip.
QString mnemonicFree(QString text)
{
    return text.replace(QLatin1String("&&"), QLatin1String("&"));
}

} // namespace

ElidingButton::ElidingButton(QWidget *parent) : QPushButton(parent)
{
    // A push button's width may not go below its hint; this one may, down to its ellipsis.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ElidingButton::setFullText(const QString &text)
{
    m_fullText = text;
    setAccessibleName(mnemonicFree(text));
    _elide();
    // The hint depends on m_fullText, so the layout must ask again even if the label shown stays
    // the same.
    updateGeometry();
}

QSize ElidingButton::sizeHint() const
{
    return _hintFor(m_fullText);
}

// As QPushButton measures its own text, for another text.
QSize ElidingButton::_hintFor(const QString &label) const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    // initStyleOption fills in the label shown now, which may be cut, so the measured one replaces
    // it.
    option.text = label;
    const QFontMetrics metrics = fontMetrics();
    QSize contents = metrics.size(Qt::TextShowMnemonic, label.isEmpty() ? QStringLiteral("XXXX") : label);
    if (!icon().isNull()) {
        // A 16 pixel icon adds 16 + 4 = 20 to the width.
        contents.rwidth() += iconSize().width() + iconTextGap;
        contents.setHeight(std::max(contents.height(), iconSize().height()));
    }
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, contents, this);
}

QSize ElidingButton::minimumSizeHint() const
{
    return _hintFor(QStringLiteral("…"));
}

int ElidingButton::_textRoom() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    int room = contents.width();
    if (!icon().isNull())
        room -= iconSize().width() + iconTextGap;
    return room;
}

void ElidingButton::_elide()
{
    const QString whole = mnemonicFree(m_fullText);
    const int room = _textRoom();
    const bool fits = fontMetrics().horizontalAdvance(whole) <= room;
    // The unescaped text is cut, so the cut cannot split an "&&" pair. The ampersands left are
    // then doubled again to be drawn literally: "Save & cl…" is set as "Save && cl…".
    QString shown = fits ? m_fullText : fontMetrics().elidedText(whole, Qt::ElideRight, std::max(0, room));
    if (!fits)
        shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    if (shown != text())
        QAbstractButton::setText(shown);
    setToolTip(fits ? QString() : whole);
}

void ElidingButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    _elide();
}

void ElidingButton::changeEvent(QEvent *event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        _elide();
}
