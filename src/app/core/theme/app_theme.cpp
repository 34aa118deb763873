/*
 * Turns one choice, Arabic or not, into the fonts, text styles, palette and style sheet of a Qt
 * application. applyTo records the theme as the current one, then hands the application a
 * Fusion-based style, the palette, the base font and a sheet made by filling the placeholders of a
 * template. The text styles feed that sheet through fontCss, so a size or weight changed in
 * textStyle reaches every label of that role at the next applyTo. Single widgets are styled
 * afterwards by static setters, which store a dynamic property that the sheet's selectors match
 * and then repolish the widget. Shadows lie outside the sheet, as objects attached to the widget.
 */
#include "core/theme/app_theme.h"

#include "core/theme/app_fonts.h"
#include "core/theme/button_label_direction.h"
#include "core/theme/elevation_underlay.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QProxyStyle>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

#include <algorithm>

namespace {

// Holds the one theme that current() reads and applyTo overwrites. It is built on the first call,
// so current() already gives an English theme before anything has been applied.
AppTheme &currentTheme()
{
    static AppTheme theme = AppTheme::forLanguage(QStringLiteral("en"));
    return theme;
}

// Fusion, a proxy of it (the host's), or the style sheet's wrapper around the style an earlier
// theme kept or set (only the theme sets the application's style sheet).
bool isFusionBased(const QStyle *style)
{
    // Once a sheet is set, QApplication::style() is Qt's private wrapper class, which can only be
    // recognised by its class name. Answering true here is what makes a second applyTo, for
    // instance on a language change, leave the style alone.
    if (style && style->inherits("QStyleSheetStyle"))
        return true;
    // Looks through one proxy layer, so that a QProxyStyle over Fusion counts as Fusion whatever
    // its own name is.
    if (const auto *proxy = qobject_cast<const QProxyStyle *>(style))
        style = proxy->baseStyle();
    return style && style->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) == 0;
}

// Builds each font of the theme from a size in pixels, which is converted to points because
// fontCss later writes the size in pt. With an empty family list the font keeps the application's
// default family.
QFont makeFont(const QStringList &families, qreal size, int weight)
{
    QFont font;
    if (!families.isEmpty())
        font.setFamilies(families);
    font.setPointSizeF(AppTheme::pointsForPixels(size));
    // QFont accepts weights from 1 to 1000, so a value outside that range is pulled to the nearest
    // end: 0 becomes 1 and 1200 becomes 1000.
    font.setWeight(QFont::Weight(std::clamp(weight, 1, 1000)));
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// Writes the list as a style sheet value, keeping its order of preference. Each name is quoted
// because it may contain spaces: Inter and IBM Plex Sans Arabic become "Inter", "IBM Plex Sans
// Arabic".
QString quotedFamilies(const QStringList &families)
{
    QStringList quoted;
    for (const QString &family : families)
        quoted << QLatin1Char('"') + family + QLatin1Char('"');
    return quoted.join(QLatin1String(", "));
}

// The application style sheet. @name@ stands for a palette colour, @font:…@ for a font.
const char *const styleSheetTemplate = R"(
QMainWindow, QStackedWidget#pageStack { background: @background@; }
QDialog { background: @dialogSurface@; }
QToolTip { background: @surface@; color: @textPrimary@; border: 1px solid @hairline@; border-radius: 6px; padding: 6px 8px; }

QFrame[variant="card"] { background: @surface@; border: 1px solid @hairline@; border-radius: 12px; }
QFrame[variant="panel"] { background: @sunkenSurface@; border: 1px solid @hairline@; border-radius: 10px; }
QFrame[variant="appBar"] { background: @appBar@; border: none; border-bottom: 1px solid @hairline@; }
QFrame[variant="notice"] { background: @surface@; border: 1px solid @noticeBorder@; border-radius: 10px; }
QFrame[variant="notice"][tone="success"] { border-color: @success@; }
QFrame[variant="notice"][tone="warning"] { border-color: @warning@; }
QFrame[variant="notice"][tone="error"] { border-color: @danger@; }
QFrame[variant="notice"][tone="info"] { border-color: @highlight@; }

QLabel { background: transparent; border: none; }
QLabel[textRole="displayLarge"] { @font:displayLarge@ }
QLabel[textRole="displayMedium"] { @font:displayMedium@ }
QLabel[textRole="titleLarge"] { @font:titleLarge@ }
QLabel[textRole="titleMedium"] { @font:titleMedium@ }
QLabel[textRole="bodyLarge"] { @font:bodyLarge@ }
QLabel[textRole="bodyMedium"] { @font:bodyMedium@ }
QLabel[textRole="labelSmall"] { @font:labelSmall@ }
QLabel[textRole="appBarTitle"] { @font:appBarTitle@ }
QLabel[textRole="fieldLabel"] { @font:fieldLabel@ }
QLabel[textRole="fieldError"] { @font:fieldError@ }
QLabel[textRole="notice"] { @font:notice@ }
QLabel[textRole="link"] { color: @highlight@; }

QPushButton { @font:button@ background: transparent; color: @textPrimary@; border: 1px solid @outline@; border-radius: 8px; padding: 13px 19px; }
QPushButton:hover { background: @hover@; }
QPushButton:pressed { background: @hoverSurface@; }
QPushButton:focus { border: 2px solid @highlight@; padding: 12px 18px; }
QPushButton:disabled { color: @textSubtle@; border-color: @outlineDisabled@; }
QPushButton[variant="primary"] { background: @primary@; color: @white@; border: none; padding: 14px 20px; }
QPushButton[variant="primary"]:hover { background: @primaryHover@; }
QPushButton[variant="primary"]:pressed { background: @primaryPressed@; }
QPushButton[variant="primary"]:focus { border: 2px solid @highlight@; padding: 12px 18px; }
QPushButton[variant="primary"]:disabled { background: @primaryDisabled@; color: @textMuted@; }
QPushButton[variant="text"], QPushButton[variant="noticeAction"] { background: transparent; border: none; padding: 10px 12px; }
QPushButton[variant="text"]:hover, QPushButton[variant="noticeAction"]:hover { background: @hover@; }
QPushButton[variant="text"]:focus, QPushButton[variant="noticeAction"]:focus { border: 2px solid @highlight@; padding: 8px 10px; }
QPushButton[variant="noticeAction"] { color: @highlight@; }
QToolButton { background: transparent; border: none; border-radius: 8px; padding: 6px; color: @textPrimary@; }
QToolButton:hover { background: @hover@; }
QToolButton:focus { border: 2px solid @highlight@; padding: 4px; }

QLineEdit, QTextEdit, QPlainTextEdit, QSpinBox, QDoubleSpinBox, QComboBox {
  @font:input@ background: @sunkenSurface@; color: @textPrimary@; border: 1px solid @outline@; border-radius: 8px;
  selection-background-color: @primary@; selection-color: @white@; }
QLineEdit, QSpinBox, QDoubleSpinBox, QComboBox { padding: 13px 15px; }
QTextEdit, QPlainTextEdit { padding: 9px 11px; }
QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus, QComboBox:focus {
  border: 2px solid @highlight@; }
QLineEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus, QComboBox:focus { padding: 12px 14px; }
QTextEdit:focus, QPlainTextEdit:focus { padding: 8px 10px; }
QLineEdit[error="true"], QTextEdit[error="true"], QPlainTextEdit[error="true"], QSpinBox[error="true"], QDoubleSpinBox[error="true"], QComboBox[error="true"] {
  border: 2px solid @danger@; }
QLineEdit[error="true"], QSpinBox[error="true"], QDoubleSpinBox[error="true"], QComboBox[error="true"] { padding: 12px 14px; }
QLineEdit[tone="success"] { border: 2px solid @success@; padding: 12px 14px; }
QLineEdit:disabled, QTextEdit:disabled, QPlainTextEdit:disabled, QComboBox:disabled { color: @textSubtle@; border-color: @outlineDisabled@; }
QComboBox::drop-down { border: none; width: 32px; subcontrol-origin: padding; subcontrol-position: center right; }
QComboBox::down-arrow { image: url(:/theme/chevron_down.svg); width: 20px; height: 20px; }
QComboBox QAbstractItemView { background: @surface@; color: @textPrimary@; border: 1px solid @hairline@; selection-background-color: @hoverSurface@; outline: none; }

QCheckBox, QRadioButton { spacing: 8px; }
QRadioButton::indicator { width: 16px; height: 16px; border-radius: 10px; border: 2px solid @textMuted@; background: transparent; }
QRadioButton::indicator:hover { border-color: @textSecondary@; }
QRadioButton::indicator:checked { border-color: @highlight@; background: qradialgradient(cx: 0.5, cy: 0.5, radius: 0.5, fx: 0.5, fy: 0.5, stop: 0 @highlight@, stop: 0.5 @highlight@, stop: 0.56 transparent, stop: 1 transparent); }
QRadioButton::indicator:disabled { border-color: @outlineDisabled@; }

QSlider { min-height: 24px; }
QSlider::groove:horizontal { height: 4px; background: @outline@; border-radius: 2px; }
QSlider::sub-page:horizontal { background: @accent@; border-radius: 2px; }
QSlider::add-page:horizontal { background: @outline@; border-radius: 2px; }
QSlider[layoutDirection="RightToLeft"]::sub-page:horizontal { background: @outline@; }
QSlider[layoutDirection="RightToLeft"]::add-page:horizontal { background: @accent@; }
QSlider::handle:horizontal { background: @accent@; width: 12px; height: 12px; margin: -4px 0; border-radius: 6px; }
QSlider::handle:horizontal:hover { border: 4px solid @accentHalo@; margin: -8px -4px; border-radius: 10px; }
QSlider::handle:horizontal:pressed { border: 6px solid @accentHalo@; margin: -10px -6px; border-radius: 12px; }
QSlider::groove:vertical { width: 4px; background: @outline@; border-radius: 2px; }
QSlider::add-page:vertical { background: @accent@; border-radius: 2px; }
QSlider::sub-page:vertical { background: @outline@; border-radius: 2px; }
QSlider::handle:vertical { background: @accent@; width: 12px; height: 12px; margin: 0 -4px; border-radius: 6px; }

QTabBar::tab { background: transparent; color: @textSubtle@; padding: 10px 16px; border: none; border-bottom: 2px solid transparent; }
QTabBar::tab:selected { color: @textPrimary@; border-bottom: 2px solid @accent@; }
QTabBar::tab:hover { color: @textPrimary@; }
QTabWidget::pane { border: none; }

QMenu { background: @surface@; color: @textPrimary@; border: 1px solid @hairline@; border-radius: 8px; padding: 6px; }
QMenu::item { padding: 8px 16px; border-radius: 6px; }
QMenu::item:selected { background: @hover@; }
QMenu::separator { height: 1px; background: @hairline@; margin: 4px 8px; }

QScrollArea { background: transparent; border: none; }
QScrollBar:vertical { background: transparent; width: 10px; margin: 0; }
QScrollBar:horizontal { background: transparent; height: 10px; margin: 0; }
QScrollBar::handle { background: @outline@; border-radius: 4px; min-height: 24px; min-width: 24px; margin: 2px; }
QScrollBar::handle:hover { background: @textSubtle@; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }
QProgressBar { background: @sunkenSurface@; border: none; border-radius: 3px; height: 6px; text-align: center; }
QProgressBar::chunk { background: @accent@; border-radius: 3px; }
)";

// The shadow of an elevated widget; off while the widget is disabled (a disabled filled button
// lies flat).
class ElevationShadow : public QGraphicsDropShadowEffect {
public:
    // Blur and drop both grow with the elevation: an elevation of 2 gives a blur radius of 6 and a
    // shadow 1 pixel below the widget. The effect also filters the widget's events, so it needs
    // the enabled state read once here and then follows each change.
    ElevationShadow(QWidget *widget, qreal elevation, const QColor &shadow) : QGraphicsDropShadowEffect(widget)
    {
        setBlurRadius(elevation * 3);
        setOffset(0, elevation / 2);
        setColor(shadow);
        setEnabled(widget->isEnabled());
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // EnabledChange arrives after the state has changed, so isEnabled() already gives the new
        // value. The cast holds because the constructor installs this filter on a QWidget only.
        if (event->type() == QEvent::EnabledChange)
            setEnabled(static_cast<QWidget *>(watched)->isEnabled());
        // The event is passed on and not swallowed, so the widget still handles its own change of
        // state.
        return QGraphicsDropShadowEffect::eventFilter(watched, event);
    }
};

} // namespace

// Only the language of the locale counts, not its territory: ar_EG and ar_SA give the same theme,
// and every language other than Arabic gives the Latin-first one.
AppTheme AppTheme::forLocale(const QLocale &locale)
{
    return AppTheme(locale.language() == QLocale::Arabic);
}

// The code must be exactly "ar" to give the Arabic theme. "AR", "ar-EG", an empty string and other
// codes all give the Latin-first one.
AppTheme AppTheme::forLanguage(const QString &languageCode)
{
    return AppTheme(languageCode == QLatin1String("ar"));
}

// The theme built here is a temporary; applyTo copies it into the current theme, so nothing refers
// to it after the call.
void AppTheme::apply(QApplication &app, const QLocale &locale)
{
    forLocale(locale).applyTo(app);
}

void AppTheme::applyTo(QApplication &app) const
{
    // The result is not checked: a face that failed to load has an empty name, which the family
    // lists leave out, so the theme still applies with the faces that remain.
    AppFonts::ensureTextLoaded();
    // This comes before the calls below because setting the style sheet restyles existing widgets,
    // and code that runs in response and asks current() must get the new theme.
    currentTheme() = *this;
    // The same base look on every platform. A Fusion-based style the app was given (the host's,
    // which draws a few pictures itself) is kept, also when the language changes: replacing it
    // would polish every widget again.
    if (!isFusionBased(QApplication::style())) {
        // The factory returns null if it has no such style, and then the present style stays.
        // Otherwise the application takes ownership of the new one.
        if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
            app.setStyle(fusion);
    }
    app.setPalette(palette());
    app.setFont(baseFont());
    app.setStyleSheet(styleSheet());
    ButtonLabelDirection::installOn(&app);
}

// The reference is to the shared object that applyTo overwrites, so a caller that keeps it sees
// the new language after the next applyTo. Copy the theme to hold on to the old values.
const AppTheme &AppTheme::current()
{
    return currentTheme();
}

// Gives the theme's language, not the one asked for: a theme made for French reports "en".
QString AppTheme::languageCode() const
{
    return _arabic ? QStringLiteral("ar") : QStringLiteral("en");
}

// This list and the two below depend on the language only in their order and choice of faces.
// Faces that did not load are left out, so a list can be empty, a case makeFont and fontCss both
// allow for.
QStringList AppTheme::headingFamilies() const
{
    return AppFonts::headingFamilies(_arabic);
}
QStringList AppTheme::bodyFamilies() const
{
    return AppFonts::bodyFamilies(_arabic);
}
QStringList AppTheme::labelFamilies() const
{
    return AppFonts::labelFamilies(_arabic);
}

// The line height is 1.35 for Arabic and 0.0 otherwise, whatever the size and weight; lineHeight()
// relies on that.
TextStyle AppTheme::heading(qreal size, int weight, std::optional<qreal> letterSpacing, QColor color) const
{
    return {headingFont(size, weight, letterSpacing), color, _arabic ? 1.35 : 0.0};
}

// Here too the line height depends on the language alone, 1.6 for Arabic and 1.5 otherwise, but
// unlike a heading's it is never 0.0.
TextStyle AppTheme::body(qreal size, int weight, QColor color) const
{
    return {bodyFont(size, weight), color, _arabic ? 1.6 : 1.5};
}

TextStyle AppTheme::label(qreal size, int weight, qreal letterSpacing, QColor color) const
{
    QFont font = labelFont(size, weight);
    if (letterSpacing != 0.0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return {font, color, 0.0};
}

// A missing spacing and a spacing of 0 mean the same, the font's natural spacing. The value is an
// absolute distance and not a percentage, so -0.5 draws the letters of a large title closer
// together.
QFont AppTheme::headingFont(qreal size, int weight, std::optional<qreal> letterSpacing) const
{
    QFont font = makeFont(headingFamilies(), size, weight);
    // Spacing letters apart would break the joins of Arabic script.
    if (!_arabic && letterSpacing && *letterSpacing != 0.0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, *letterSpacing);
    return font;
}

QFont AppTheme::bodyFont(qreal size, int weight) const
{
    return makeFont(bodyFamilies(), size, weight);
}

QFont AppTheme::labelFont(qreal size, int weight) const
{
    QFont font = makeFont(labelFamilies(), size, weight);
    // If none of the listed families can be found, the hint steers Qt's font matching towards a
    // fixed-width face.
    font.setStyleHint(QFont::Monospace);
    return font;
}

QFont AppTheme::baseFont() const
{
    return bodyFont(13);
}

// The one table of sizes, weights and colours for the roles; styleSheet() reads it for the labels'
// rules. The sizes are pixels. A role added to TextRole also needs its name in textRoleName, a
// rule in the template and a put() in styleSheet().
TextStyle AppTheme::textStyle(TextRole role) const
{
    switch (role) {
    case TextRole::DisplayLarge:
        return heading(32, 800, -0.5);
    case TextRole::DisplayMedium:
        return heading(24, 700, -0.3);
    case TextRole::TitleLarge:
        return heading(18, 600);
    case TextRole::TitleMedium:
        return heading(15, 600);
    case TextRole::BodyLarge:
        return body(14);
    case TextRole::BodyMedium:
        return body(13, 400, AppColors::textSecondary);
    case TextRole::LabelSmall:
        return label(11, 500, 0.5, AppColors::textMuted);
    }
    // Reached only by a value that is none of the enumerators above, which then gets plain body
    // text.
    return body(14);
}

// Takes the role by its property name, so it also covers roles with no TextRole value, such as
// "appBarTitle" and "notice". In Arabic "titleLarge" gives 1.35 and "bodyLarge" 1.6; in English
// they give 0.0 and 1.5. A name in neither list, such as "labelSmall" or "link", gives 0.0.
qreal AppTheme::lineHeight(const QString &textRole) const
{
    static const QStringList headingRoles = {QStringLiteral("displayLarge"), QStringLiteral("displayMedium"),
        QStringLiteral("titleLarge"), QStringLiteral("titleMedium"), QStringLiteral("appBarTitle")};
    static const QStringList bodyRoles = {QStringLiteral("bodyLarge"), QStringLiteral("bodyMedium"),
        QStringLiteral("fieldLabel"), QStringLiteral("fieldError"), QStringLiteral("notice")};
    // The size and weight passed here have no influence on the result; heading() is called only so
    // that the line height is defined in one place. The same goes for body() below.
    if (headingRoles.contains(textRole))
        return heading(14, 400).lineHeight;
    if (bodyRoles.contains(textRole))
        return body(14).lineHeight;
    return 0.0;
}

TextStyle AppTheme::hint() const
{
    return body(13, 400, AppColors::textMuted);
}

// These strings are what the [textRole="..."] selectors in the template and the lists in
// lineHeight() compare with, so a name must be changed in all three places. A value outside the
// enumerators gives an empty string, which matches no rule.
QString AppTheme::textRoleName(TextRole role)
{
    switch (role) {
    case TextRole::DisplayLarge:
        return QStringLiteral("displayLarge");
    case TextRole::DisplayMedium:
        return QStringLiteral("displayMedium");
    case TextRole::TitleLarge:
        return QStringLiteral("titleLarge");
    case TextRole::TitleMedium:
        return QStringLiteral("titleMedium");
    case TextRole::BodyLarge:
        return QStringLiteral("bodyLarge");
    case TextRole::BodyMedium:
        return QStringLiteral("bodyMedium");
    case TextRole::LabelSmall:
        return QStringLiteral("labelSmall");
    }
    return {};
}

QPalette AppTheme::palette() const
{
    QPalette p;
    // Setting a role without naming a colour group fills the active, inactive and disabled groups
    // alike.
    const auto set = [&p](QPalette::ColorRole role, const QColor &color) { p.setColor(role, color); };
    set(QPalette::Window, AppColors::background);
    set(QPalette::WindowText, AppColors::textPrimary);
    set(QPalette::Base, AppColors::sunkenSurface);
    set(QPalette::AlternateBase, AppColors::surface);
    set(QPalette::Text, AppColors::textPrimary);
    set(QPalette::Button, AppColors::surface);
    set(QPalette::ButtonText, AppColors::textPrimary);
    set(QPalette::BrightText, AppColors::white);
    set(QPalette::Highlight, AppColors::primary);
    set(QPalette::HighlightedText, AppColors::white);
    set(QPalette::Link, AppColors::highlight);
    set(QPalette::LinkVisited, AppColors::highlight);
    set(QPalette::PlaceholderText, AppColors::textMuted);
    set(QPalette::ToolTipBase, AppColors::surface);
    set(QPalette::ToolTipText, AppColors::textPrimary);
    set(QPalette::Light, AppColors::hoverSurface);
    set(QPalette::Midlight, AppColors::shimmerHighlight);
    set(QPalette::Mid, AppColors::outline);
    set(QPalette::Dark, AppColors::dialogSurface);
    set(QPalette::Shadow, AppColors::background);
    // The disabled colours must be set after the calls above, which would otherwise write the
    // normal colours over them.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Disabled, role, AppColors::textSubtle);
    }
    p.setColor(QPalette::Disabled, QPalette::Highlight, AppColors::outline);
    return p;
}

// Writes a style as declarations for the sheet, carrying only its family, size, weight and colour.
// The line height is not among them; callers get it from lineHeight().
QString AppTheme::fontCss(const TextStyle &style) const
{
    const QFont &f = style.font;
    QString css = QStringLiteral("font-size: %1pt; font-weight: %2; color: %3;")
                      .arg(f.pointSizeF())
                      .arg(f.weight())
                      .arg(AppColors::css(style.color));
    // With no families the declaration is left out altogether, since a font-family without a value
    // would not be valid.
    if (!f.families().isEmpty())
        css.prepend(QStringLiteral("font-family: %1; ").arg(quotedFamilies(f.families())));
    return css;
}

// Fills the template anew on each call. Every placeholder in the template needs a put() here,
// because one without it would stay in the sheet as literal text. Where the template thickens a
// button's border on focus it takes the same amount off the padding, so the size holds: 1 + 13
// pixels becomes 2 + 12.
QString AppTheme::styleSheet() const
{
    QString css = QString::fromUtf8(styleSheetTemplate);
    const auto put = [&css](const char *name, const QString &value) {
        // Both @ signs are part of the text searched for, so "primary" cannot match inside
        // @primaryHover@ and the put() calls may stand in any order.
        css.replace(QLatin1Char('@') + QLatin1String(name) + QLatin1Char('@'), value);
    };
    put("font:displayLarge", fontCss(textStyle(TextRole::DisplayLarge)));
    put("font:displayMedium", fontCss(textStyle(TextRole::DisplayMedium)));
    put("font:titleLarge", fontCss(textStyle(TextRole::TitleLarge)));
    put("font:titleMedium", fontCss(textStyle(TextRole::TitleMedium)));
    put("font:bodyLarge", fontCss(textStyle(TextRole::BodyLarge)));
    put("font:bodyMedium", fontCss(textStyle(TextRole::BodyMedium)));
    put("font:labelSmall", fontCss(textStyle(TextRole::LabelSmall)));
    // This role and the three field and notice roles below have no TextRole value; labels take
    // them through the setTextRole overload that accepts a string.
    put("font:appBarTitle", fontCss(heading(17, 700, 0.5, AppColors::white)));
    put("font:fieldLabel", fontCss(body(13, 400, AppColors::textSecondary)));
    put("font:fieldError", fontCss(body(12, 500, AppColors::danger)));
    put("font:notice", fontCss(body(13.5, 600, AppColors::white)));
    // The template's button and input rules name their own colour, so the one fontCss wrote is cut
    // out: "font-weight: 700; color: X;" keeps only the weight. The pattern would also cut the end
    // of a declaration such as "border-color: X;", but fontCss writes none.
    put("font:button",
        fontCss(heading(14, 700, 0.3, AppColors::textPrimary))
            .remove(QRegularExpression(QStringLiteral("color:[^;]*;"))));
    put("font:input", fontCss(body(14)).remove(QRegularExpression(QStringLiteral("color:[^;]*;"))));

    put("background", AppColors::css(AppColors::background));
    put("dialogSurface", AppColors::css(AppColors::dialogSurface));
    put("sunkenSurface", AppColors::css(AppColors::sunkenSurface));
    put("surface", AppColors::css(AppColors::surface));
    put("hoverSurface", AppColors::css(AppColors::hoverSurface));
    // Being partly transparent, the hover colour tints whatever lies behind the control, so one
    // value serves on every surface.
    put("hover", AppColors::css(AppColors::withOpacity(AppColors::hoverSurface, 0.65)));
    put("appBar", AppColors::css(AppColors::withOpacity(AppColors::dialogSurface, 0.90)));
    // The hover and pressed shades are derived from the primary colour and follow when it changes.
    // lighter(112) multiplies the HSV value by 1.12 and darker(115) divides it by 1.15: a value of
    // 200 becomes 224 and about 174.
    put("primaryHover", AppColors::css(AppColors::primary.lighter(112)));
    put("primaryPressed", AppColors::css(AppColors::primary.darker(115)));
    put("primaryDisabled", AppColors::css(AppColors::withOpacity(AppColors::primary, 0.35)));
    put("primary", AppColors::css(AppColors::primary));
    put("accentHalo", AppColors::css(AppColors::withOpacity(AppColors::accent, 0.24)));
    put("accent", AppColors::css(AppColors::accent));
    put("highlight", AppColors::css(AppColors::highlight));
    put("success", AppColors::css(AppColors::success));
    put("warning", AppColors::css(AppColors::warning));
    put("danger", AppColors::css(AppColors::danger));
    put("textPrimary", AppColors::css(AppColors::textPrimary));
    put("textSecondary", AppColors::css(AppColors::textSecondary));
    put("textMuted", AppColors::css(AppColors::textMuted));
    put("textSubtle", AppColors::css(AppColors::textSubtle));
    put("outlineDisabled", AppColors::css(AppColors::withOpacity(AppColors::outline, 0.5)));
    put("outline", AppColors::css(AppColors::outline));
    put("hairline", AppColors::css(AppColors::hairline));
    put("noticeBorder", AppColors::css(AppColors::withOpacity(AppColors::white, 0.16)));
    put("white", AppColors::css(AppColors::white));
    return css;
}

// A style sheet's property selectors are evaluated when a widget is polished, and setting a
// property does not trigger that. Each setter below therefore ends here, after its property is
// set; in the other order the old rules would stay in force. Only the widget itself is polished
// again, not its children.
void AppTheme::repolish(QWidget *widget)
{
    if (!widget)
        return;
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

// The variant picks the sheet's rules, and for push buttons also the shadow, which a sheet cannot
// draw. Any variant other than "primary" takes a button's elevation away, including one added by a
// direct call to addElevation. Other widgets, such as cards and panels, keep the elevation they
// have.
void AppTheme::setVariant(QWidget *widget, const QString &variant)
{
    if (!widget)
        return;
    widget->setProperty("variant", variant);
    if (qobject_cast<QPushButton *>(widget)) {
        if (variant == QLatin1String("primary"))
            addElevation(widget, filledButtonElevation, filledButtonShadow());
        else
            removeElevation(widget);
    }
    repolish(widget);
}

// The sheet has rules for the tones "success", "warning", "error" and "info" on notice frames, and
// for "success" on line edits. Any other value, an empty one included, brings back the plain look.
void AppTheme::setTone(QWidget *widget, const QString &tone)
{
    if (!widget)
        return;
    widget->setProperty("tone", tone);
    repolish(widget);
}

void AppTheme::setTextRole(QWidget *widget, TextRole role)
{
    setTextRole(widget, textRoleName(role));
}

// Accepts any name, also those outside TextRole. A name without a rule in the sheet leaves the
// label in the application's base font.
void AppTheme::setTextRole(QWidget *widget, const QString &role)
{
    if (!widget)
        return;
    widget->setProperty("textRole", role);
    repolish(widget);
}

// The boolean reads as "true" in the selector [error="true"], so false simply stops the rule from
// matching. In line edits, spin boxes and combo boxes the error border keeps the field's size: 1 +
// 13 pixels above the text becomes 2 + 12.
void AppTheme::setError(QWidget *widget, bool error)
{
    if (!widget)
        return;
    widget->setProperty("error", error);
    repolish(widget);
}

// The corner radius picks the method: zero or more creates an ElevationUnderlay with that radius,
// a negative one a graphics effect on the widget. Both get the same measures, so an elevation of 4
// means a blur of 12 and an offset of 2 downwards.
void AppTheme::addElevation(QWidget *widget, qreal elevation, const QColor &shadow, qreal cornerRadius)
{
    if (!widget)
        return;
    // Clearing first keeps a widget at one shadow when it is raised twice or changes from one
    // method to the other.
    removeElevation(widget);
    // The pointer is not kept; removeElevation finds the object again through
    // ElevationUnderlay::of. In the other branch the widget owns the effect, and setting it
    // deletes any graphics effect the widget had.
    if (cornerRadius >= 0)
        new ElevationUnderlay(widget, elevation * 3, QPointF(0, elevation / 2), shadow, cornerRadius);
    else
        widget->setGraphicsEffect(new ElevationShadow(widget, elevation, shadow));
}

// Undoes either method of addElevation and does nothing on a widget that has no elevation, so it
// can be called at any time.
void AppTheme::removeElevation(QWidget *widget)
{
    if (!widget)
        return;
    // Only a shadow made here is removed; a graphics effect of another kind stays. The test is a
    // dynamic_cast because ElevationShadow does not declare Q_OBJECT, which qobject_cast needs.
    // Setting null makes the widget delete the effect, and its event filter goes with it.
    if (dynamic_cast<ElevationShadow *>(widget->graphicsEffect()))
        widget->setGraphicsEffect(nullptr);
    // Deleting a null pointer has no effect, so no check is needed for a widget without an
    // underlay.
    delete ElevationUnderlay::of(widget);
}
