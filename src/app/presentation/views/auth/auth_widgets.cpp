/*
 * Builds the parts that sign-in screens are assembled from: helpers that set up plain Qt widgets,
 * a button with a busy ring, a password toggle and a dialog frame. The button and the toggle keep
 * their state in members and redraw from it, so a label set during a request or a change of
 * language is not lost. The dialog frame collects title row, content and message box in one
 * column, in the order of the calls. Widgets belong to their Qt parents, and the raw pointers kept
 * here only refer to them.
 */
#include "presentation/views/auth/auth_widgets.h"

#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace authui {

// Asks the current text table on each call, so the answer follows a change of language.
bool isArabicScreen()
{
    return AppLocalizations::current().isAr();
}

// The pixmap has size times the pixel ratio in device pixels but is drawn in logical ones: size 18
// at ratio 2 gives 36 by 36 pixels, while the arc is still laid out in an 18 by 18 square.
QPixmap ringPixmap(int size, const QColor &color, int angle, qreal devicePixelRatio)
{
    // A ratio of zero or less would give an empty pixmap, so it counts as 1.
    const qreal dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    QPixmap pm(QSize(size, size) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter painter(&pm);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal stroke = 2.0;
    QPen pen(color, stroke);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // The pen is centred on the arc's line, so half the stroke lies outside the box. For size 18
    // the box is 14 wide from 2 to 16, which leaves a clear pixel around the ring and keeps its
    // edge from being cut.
    const QRectF box(stroke, stroke, size - 2 * stroke, size - 2 * stroke);
    // Qt angles run counter-clockwise in sixteenths of a degree; the ring turns clockwise.
    painter.drawArc(box, -angle * 16, 270 * 16);
    return pm;
}

// ----- BusyButton -------------------------------------------------------------------------------

BusyButton::BusyButton(RingPlace place, const QColor &ringColor, QWidget *parent)
    : QPushButton(parent), m_place(place), m_ringColor(ringColor), m_spin(new QTimer(this))
{
    // 18 degrees every 40 ms make a full turn in 20 frames, or 0.8 seconds. The angle is not reset
    // on stopping, so the next busy spell goes on from the last position.
    m_spin->setInterval(40);
    connect(m_spin, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 18) % 360;
        _showFrame();
    });
}

// While the ring stands in for the label, the new text is only stored and _applyIdle shows it
// later. With the ring in the icon's place the text stays visible and changes at once.
void BusyButton::setLabel(const QString &label)
{
    m_label = label;
    if (!m_busy || m_place == RingPlace::Icon)
        setText(buttonText(label));
}

// Setting the icon during a busy spell would replace the ring until the next frame, so it is only
// stored then.
void BusyButton::setIdleIcon(const QIcon &icon)
{
    m_idleIcon = icon;
    if (!m_busy)
        setIcon(icon);
}

// Repeated calls with the same value do nothing, so callers can pass their state on each refresh
// without restarting the spin. The height is taken before the label is cleared, because the size
// hint depends on the text.
void BusyButton::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy) {
        // Keep the idle height so the button does not jump when its label goes.
        setMinimumHeight(std::max(minimumHeight(), sizeHint().height()));
        if (m_place == RingPlace::Label)
            setText(QString());
        // The first frame is drawn by hand, as the timer fires only after its first interval.
        _showFrame();
        m_spin->start();
    } else {
        m_spin->stop();
        _applyIdle();
    }
}

// Draws the ring at the current angle as the button's icon. The pixel ratio is read for each
// frame, so the ring stays sharp after a move to another screen.
void BusyButton::_showFrame()
{
    const int size = m_place == RingPlace::Label ? 18 : 16;
    const QPixmap frame = ringPixmap(size, m_ringColor, m_angle, devicePixelRatioF());
    QIcon icon;
    icon.addPixmap(frame, QIcon::Normal);
    icon.addPixmap(frame, QIcon::Disabled); // a busy button is usually disabled: keep the ring's colour
    setIconSize(QSize(size, size));
    setIcon(icon);
}

void BusyButton::_applyIdle()
{
    // Puts back what the ring replaced. A null idle icon removes the last frame, and the icon size
    // returns to 18 because a ring in the icon's place had set it to 16.
    setIcon(m_idleIcon);
    if (!m_idleIcon.isNull())
        setIconSize(QSize(18, 18));
    setText(buttonText(m_label));
}

// ----- Fields -----------------------------------------------------------------------------------

FormField makeField(const QString &editName, QWidget *parent)
{
    // The container owns the three widgets, so deleting it invalidates every pointer in the
    // returned struct. Without a parent the caller has to place or delete the container.
    FormField field;
    field.container = new QWidget(parent);
    auto *column = new QVBoxLayout(field.container);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    field.label = new QLabel(field.container);
    field.label->setTextFormat(Qt::PlainText);
    AppTheme::setTextRole(field.label, QStringLiteral("fieldLabel"));
    field.edit = new QLineEdit(field.container);
    field.edit->setObjectName(editName);
    field.label->setBuddy(field.edit);
    field.error = new QLabel(field.container);
    // An edit named "email" gets an error line named "email_error".
    field.error->setObjectName(editName + QStringLiteral("_error"));
    field.error->setTextFormat(Qt::PlainText);
    field.error->setWordWrap(true);
    AppTheme::setTextRole(field.error, QStringLiteral("fieldError"));
    // A hidden widget takes no room in the layout, so the error line adds height only while
    // setFieldError shows it.
    field.error->hide();
    column->addWidget(field.label);
    column->addWidget(field.edit);
    column->addWidget(field.error);
    return field;
}

void setFieldError(const FormField &field, const QString &message)
{
    field.error->setText(message);
    field.error->setVisible(!message.isEmpty());
    AppTheme::setError(field.edit, !message.isEmpty());
}

// Replaces whatever style sheet the edit had of its own. A spacing of 0 leaves the font untouched,
// so it does not undo a spacing set earlier.
void useMonospace(QLineEdit *edit, qreal letterSpacing)
{
    // The theme's style sheet sets the family of every line edit; a rule of the edit's own wins.
    const QStringList families = AppTheme::current().labelFamilies();
    QStringList quoted;
    for (const QString &family : families)
        quoted << QLatin1Char('"') + family + QLatin1Char('"');
    // Family names are quoted because they may contain spaces; the generic name must stay unquoted
    // to work as the last fallback.
    quoted << QStringLiteral("monospace");
    edit->setStyleSheet(QStringLiteral("QLineEdit { font-family: %1; }").arg(quoted.join(QStringLiteral(", "))));
    if (letterSpacing != 0.0) {
        // Properties the style sheet does not name (letter spacing) come from the edit's own font.
        QFont font = edit->font();
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
        edit->setFont(font);
    }
}

// Restyles only when the edit turns from empty to filled or back, not on each key press. The
// property remembers which face is active; unset it reads as false, which fits an edit that starts
// empty.
void useMonospaceForInput(QLineEdit *edit)
{
    const auto apply = [edit] {
        const bool typed = !edit->text().isEmpty();
        if (typed == edit->property("monospaceActive").toBool())
            return;
        edit->setProperty("monospaceActive", typed);
        if (typed)
            useMonospace(edit);
        else
            edit->setStyleSheet(QString());
    };
    // The edit is also the context object, so the connection and its captured pointer end with the
    // edit. The direct call below covers text that is already there.
    QObject::connect(edit, &QLineEdit::textChanged, edit, apply);
    apply();
}

// A null edit is accepted and ignored.
void wipe(QLineEdit *edit)
{
    if (!edit)
        return;
    edit->setText(QString()); // setText also clears the undo/redo history
}

// ----- PasswordVisibilityToggle -------------------------------------------------------------------

PasswordVisibilityToggle::PasswordVisibilityToggle(QLineEdit *edit, const QString &buttonName)
    : QObject(edit), m_edit(edit)
{
    m_action = edit->addAction(QIcon(), QLineEdit::TrailingPosition);
    // QLineEdit creates the tool button itself and does not hand it out. The action's associated
    // objects include both the edit and that button, so the cast picks out the button.
    for (QObject *object : m_action->associatedObjects()) {
        if (auto *button = qobject_cast<QToolButton *>(object)) {
            m_button = button;
            m_button->setObjectName(buttonName);
            m_button->setCursor(Qt::PointingHandCursor);
        }
    }
    connect(m_action, &QAction::triggered, this, &PasswordVisibilityToggle::toggle);
    // Hides the text from the start. The tooltip comes from a default-constructed text table until
    // applyTexts is called.
    _apply();
}

void PasswordVisibilityToggle::setObscured(bool obscured)
{
    m_obscured = obscured;
    _apply();
}

void PasswordVisibilityToggle::applyTexts(const AppLocalizations &texts)
{
    m_texts = texts;
    _apply();
}

// Brings echo mode, icon and texts in line with m_obscured and m_texts; each change goes through
// here so that they cannot drift apart.
void PasswordVisibilityToggle::_apply()
{
    if (m_edit)
        m_edit->setEchoMode(m_obscured ? QLineEdit::Password : QLineEdit::Normal);
    // An open eye while hidden (press to show), a struck-out eye while shown.
    m_action->setIcon(MaterialIcons::icon(m_obscured ? u"visibility" : u"visibility_off", AppColors::textMuted));
    const QString tip = m_texts.translate(m_obscured ? u"auth_show_password" : u"auth_hide_password");
    m_action->setToolTip(tip);
    m_action->setText(tip);
    // The button shows only an icon, so the accessible name is what tells a screen reader its
    // purpose.
    if (m_button) {
        m_button->setToolTip(tip);
        m_button->setAccessibleName(tip);
    }
}

// ----- AuthDialogFrame ----------------------------------------------------------------------------

AuthDialogFrame::AuthDialogFrame(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setModal(true);
    // Without a translucent window the corners outside the panel's 16 pixel radius would show as a
    // filled rectangle.
    setAttribute(Qt::WA_TranslucentBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("authDialogPanel"));
    // The rule names the panel by its object name because QLabel is a QFrame too: a plain QFrame
    // rule would put this border around the labels inside.
    m_panel->setStyleSheet(
        QStringLiteral("QFrame#authDialogPanel { background: %1; border: 1px solid %2; border-radius: 16px; }")
            .arg(AppColors::css(AppColors::dialogSurface), AppColors::css(AppColors::hairline)));
    outer->addWidget(m_panel);
    m_column = new QVBoxLayout(m_panel);
    m_column->setContentsMargins(24, 22, 24, 18);
    m_column->setSpacing(14);
}

// Appends to the column, so it has to be called before any other content is added. The returned
// label is still empty; the caller sets its text.
QLabel *AuthDialogFrame::addTitleRow(const QString &iconName)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    auto *icon = new QLabel(m_panel);
    MaterialIcons::setOn(icon, iconName, 24, AppColors::highlight);
    icon->setAccessibleName(QString());
    auto *title = new QLabel(m_panel);
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    AppTheme::setTextRole(title, TextRole::TitleLarge);
    row->addWidget(icon, 0, Qt::AlignVCenter);
    row->addWidget(title, 1);
    m_column->addLayout(row);
    return title;
}

// The frame name is also used by showMessage as a style sheet selector, so it must be a valid
// identifier there.
AuthDialogFrame::MessageBox AuthDialogFrame::addMessageBox(const QString &frameName, const QString &textName)
{
    MessageBox box;
    box.frame = new QFrame(m_panel);
    box.frame->setObjectName(frameName);
    auto *row = new QHBoxLayout(box.frame);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    box.icon = new QLabel(box.frame);
    box.text = new QLabel(box.frame);
    box.text->setObjectName(textName);
    box.text->setTextFormat(Qt::PlainText); // server texts are never read as markup
    box.text->setWordWrap(true);
    box.text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(box.icon, 0, Qt::AlignTop);
    row->addWidget(box.text, 1);
    box.frame->hide();
    m_column->addWidget(box.frame);
    return box;
}

// No value hides the box, whereas an empty string still shows it with its icon. The colours are
// set anew on each call, so one box can switch between error and success.
void AuthDialogFrame::showMessage(const MessageBox &box, const std::optional<QString> &text, bool isError)
{
    if (!text) {
        box.frame->hide();
        box.text->clear();
        return;
    }
    const QColor tone = isError ? AppColors::danger : AppColors::success;
    box.frame->setProperty("isError", isError);
    box.frame->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 10px; }")
                                 .arg(box.frame->objectName(), AppColors::css(AppColors::withOpacity(tone, 0.10)),
                                     AppColors::css(AppColors::withOpacity(tone, 0.45))));
    MaterialIcons::setOn(box.icon, isError ? u"error_outline" : u"check_circle", 18, tone);
    box.text->setStyleSheet(
        QStringLiteral("color: %1; font-size: %2pt;").arg(AppColors::css(tone)).arg(AppTheme::pointsForPixels(13)));
    box.text->setText(*text);
    box.frame->show();
}

} // namespace authui
