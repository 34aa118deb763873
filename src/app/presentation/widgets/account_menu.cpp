/*
 * Paints the account button by hand and builds the popup list of account actions. The button
 * measures and draws its name through the same shownName() and the same constants, so its size
 * hint and its painting agree. The menu turns each entry into a row or a divider and keeps the
 * rows, through guarded pointers, in m_rows, which popupAt() and the arrow keys work on. A mouse
 * click and Enter on the focused row end in the same clicked handler, which closes the popup and
 * then reports the entry's value.
 */
#include "presentation/widgets/account_menu.h"

#include "core/constants/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/widgets/avatar_badge.h"
#include "presentation/widgets/painted_button.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr int avatarSize = 22;
constexpr int nameMaxWidth = 100;
constexpr int arrowSize = 18;
constexpr int padding = 8;
constexpr int gap = 6;

// Eliding, measuring and drawing the name all use this one font; with different fonts the text
// would not fit the box that sizeHint() reserved for it.
QFont nameFont()
{
    return AppTheme::current().bodyFont(13, 600);
}

// One row of the menu: a glyph and a one-line label in the row's colours.
class MenuRow : public PaintedButton {
public:
    MenuRow(const AccountMenuEntry &entry, QWidget *parent) : PaintedButton(parent), m_entry(entry)
    {
        setObjectName(entry.key);
        setLabel(entry.label);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        // Start inset, glyph, gap, label and end space: a label 100 wide gives 12 + 20 + 12 + 100
        // + 16 = 160. Painting insets the row by 12 on both sides, so a little room is left after
        // the label. Change these numbers together with those in paintEvent().
        return {12 + 20 + 12 + QFontMetrics(_font()).horizontalAdvance(label()) + 16, 40};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (underMouse() || hasFocus()) {
            QPainterPath shape;
            // The inset of 1 keeps the focus outline, 1.5 wide and centred on this path, inside
            // the widget instead of being clipped at its edge.
            shape.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
            painter.fillPath(shape, AppColors::withOpacity(AppColors::hoverSurface, 0.9));
            if (hasFocus()) {
                painter.setPen(QPen(AppColors::highlight, 1.5));
                painter.drawPath(shape);
            }
        }
        paintGlyphRow(painter, rect().adjusted(12, 0, -12, 0), m_entry.glyph, 20, m_entry.glyphColor, 12, _font(),
            m_entry.labelColor);
    }

private:
    QFont _font() const { return AppTheme::current().bodyFont(13.5, m_entry.weight); }

    AccountMenuEntry m_entry;
};

} // namespace

// ----- The button ------------------------------------------------------------------------------------

AccountMenuButton::AccountMenuButton(QWidget *parent) : PaintedButton(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void AccountMenuButton::setAccount(const QString &name, const QString &letter, const QColor &avatar, bool compact)
{
    // Callers may set the same account repeatedly; without a difference there is neither a new
    // layout pass nor a repaint.
    if (name == m_name && letter == m_letter && avatar == m_avatar && compact == m_compact)
        return;
    m_name = name;
    m_letter = letter;
    m_avatar = avatar;
    m_compact = compact;
    // The width depends on the name and on the compact flag, so the layout has to ask for
    // sizeHint() again; a repaint alone would draw into the old width.
    updateGeometry();
    update();
}

QString AccountMenuButton::shownName() const
{
    if (m_compact)
        return {};
    // A name wider than nameMaxWidth is cut at its end with an ellipsis. Compact mode returned an
    // empty string above, which makes sizeHint() and paintEvent() leave out the name and its gap.
    return QFontMetrics(nameFont()).elidedText(m_name, Qt::ElideRight, nameMaxWidth);
}

QSize AccountMenuButton::sizeHint() const
{
    // Without a name this is 8 + 22 + 6 + 18 + 8 = 62. A shown name 60 wide adds 60 + 6 and gives
    // 128.
    int width = padding + avatarSize + gap + arrowSize + padding;
    const QString name = shownName();
    if (!name.isEmpty())
        width += QFontMetrics(nameFont()).horizontalAdvance(name) + gap;
    return {width, 36};
}

void AccountMenuButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Half a pixel of inset puts a pen of width 1 on pixel centres, so the border stays sharp and
    // inside the widget.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter.fillPath(shape,
        underMouse() || isDown() ? AppColors::withOpacity(AppColors::hoverSurface, 0.9)
                                 : AppColors::withOpacity(AppColors::white, 0.03));
    painter.setPen(
        QPen(hasFocus() ? AppColors::highlight : AppColors::withOpacity(AppColors::white, 0.10), hasFocus() ? 2 : 1));
    painter.drawPath(shape);

    const bool rtl = isRightToLeft();
    // Lays the parts out from the start edge: avatar, name, arrow.
    int x = padding;
    // Each call takes the next box and moves x on by its width and one gap, so the calls must
    // follow the visual order. In right-to-left the box is mirrored: with a width of 128 the
    // avatar, at x = 8 and 22 wide, starts at 128 - 8 - 22 = 98.
    const auto place = [&](int w) {
        const QRect r(rtl ? width() - x - w : x, 0, w, height());
        x += w + gap;
        return r;
    };
    const QRect avatarBox = place(avatarSize);
    AvatarBadge::paint(
        painter, QRectF(avatarBox.x(), (height() - avatarSize) / 2.0, avatarSize, avatarSize), m_avatar, m_letter);
    const QString name = shownName();
    if (!name.isEmpty()) {
        const QFont face = nameFont();
        const QRect nameBox = place(QFontMetrics(face).horizontalAdvance(name));
        painter.setFont(face);
        painter.setPen(AppColors::textPrimary);
        painter.drawText(nameBox, Qt::AlignCenter | Qt::TextSingleLine, name);
    }
    const QRect arrowBox = place(arrowSize);
    painter.setFont(MaterialIcons::font(arrowSize));
    painter.setPen(AppColors::textSecondary);
    painter.drawText(arrowBox, Qt::AlignCenter, MaterialIcons::glyph(u"keyboard_arrow_down"));
}

// ----- The menu --------------------------------------------------------------------------------------

AccountMenu::AccountMenu(const QList<AccountMenuEntry> &entries, QWidget *parent) : QFrame(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("desktop_profile_menu"));
    // The menu deletes itself once closed, so a caller that keeps a pointer to it needs a guarded
    // one.
    setAttribute(Qt::WA_DeleteOnClose);
    setStyleSheet(
        QStringLiteral("QFrame#desktop_profile_menu { background: %1; border: 1px solid %2; border-radius: 10px; }")
            .arg(AppColors::css(AppColors::surface), AppColors::css(AppColors::hairline)));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(0);
    for (const AccountMenuEntry &entry : entries) {
        // An entry without a value becomes a line taking 4 + 1 + 4 = 9 pixels. It is not added to
        // m_rows, so the keyboard skips it.
        if (entry.value.isEmpty()) {
            auto *line = new QFrame(this);
            line->setFixedHeight(1);
            line->setStyleSheet(
                QStringLiteral("background: %1; margin: 0 8px;").arg(AppColors::css(AppColors::hairline)));
            column->addSpacing(4);
            column->addWidget(line);
            column->addSpacing(4);
            continue;
        }
        auto *row = new MenuRow(entry, this);
        // Copied for the handler, because `entry` refers to the caller's list, which may be gone
        // when the row is clicked.
        const QString value = entry.value;
        connect(row, &QAbstractButton::clicked, this, [this, value] {
            // Closing first takes the popup off the screen before the receiver acts. The deletion
            // it triggers is deferred by Qt to the event loop, so the signal can still be emitted
            // from this object.
            close();
            emit chosen(value);
        });
        column->addWidget(row);
        m_rows << row;
    }
    setMinimumWidth(220);
}

QList<QAbstractButton *> AccountMenu::rows() const
{
    QList<QAbstractButton *> out;
    for (const auto &row : m_rows) {
        // A row destroyed in the meantime leaves a null guarded pointer, which is left out of the
        // result.
        if (row)
            out << row;
    }
    return out;
}

void AccountMenu::popupAt(const QPoint &anchor, const QRect &bounds)
{
    // The popup has not been laid out before its first show, so it must take its final size here
    // for the sums below to be right.
    adjustSize();
    const QSize menu = size();
    // The anchor is the start corner: in right-to-left the menu extends to the left of it.
    QPoint topLeft = isRightToLeft() ? QPoint(anchor.x() - menu.width(), anchor.y()) : anchor;
    if (bounds.isValid()) {
        // right() is the last pixel inside, hence the + 1: with bounds 0 to 1919 and a menu 220
        // wide the largest x is 1700, and an anchor at 1850 moves there. The inner max keeps the
        // upper limit from falling below the lower one, which std::clamp does not allow; a menu
        // wider than the bounds then starts at their left edge.
        topLeft.setX(
            std::clamp(topLeft.x(), bounds.left(), std::max(bounds.left(), bounds.right() + 1 - menu.width())));
        topLeft.setY(
            std::clamp(topLeft.y(), bounds.top(), std::max(bounds.top(), bounds.bottom() + 1 - menu.height())));
    }
    move(topLeft);
    show();
    // Gives the arrow keys and Enter a row to start from as soon as the menu is up.
    if (!m_rows.isEmpty() && m_rows.constFirst())
        m_rows.constFirst()->setFocus(Qt::PopupFocusReason);
}

void AccountMenu::_moveFocus(int step)
{
    const QList<QAbstractButton *> all = rows();
    if (all.isEmpty())
        return;
    qsizetype at = all.indexOf(qobject_cast<QAbstractButton *>(focusWidget()));
    // Wraps at both ends; adding the size keeps the left side of % from going negative. With three
    // rows, down from 2 gives (2 + 1 + 3) % 3 = 0 and up from 0 gives 2. When no row has the
    // focus, down starts at the first and up at the last.
    at = at < 0 ? (step > 0 ? 0 : all.size() - 1) : (at + step + all.size()) % all.size();
    all.at(at)->setFocus(Qt::TabFocusReason);
}

void AccountMenu::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Down:
    case Qt::Key_Tab:
        _moveFocus(1);
        return;
    case Qt::Key_Up:
    case Qt::Key_Backtab:
        _moveFocus(-1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Goes through the row's clicked signal, so Enter closes and reports just as the mouse
        // does. Without a focused row the key is swallowed and nothing is chosen.
        if (auto *row = qobject_cast<QAbstractButton *>(focusWidget()))
            row->click();
        return;
    case Qt::Key_Escape:
        close();
        return;
    default:
        QFrame::keyPressEvent(event);
    }
}
