#pragma once

#include "core/constants/app_colors.h"

#include <QColor>
#include <QFont>
#include <QLocale>
#include <QPalette>
#include <QString>
#include <QStringList>

#include <optional>

class QApplication;
class QWidget;

// Text roles of the type scale, largest first.
enum class TextRole {
    DisplayLarge,  // heading 32 / 800 / -0.5
    DisplayMedium, // heading 24 / 700 / -0.3
    TitleLarge,    // heading 18 / 600
    TitleMedium,   // heading 15 / 600
    BodyLarge,     // body 14 / 400
    BodyMedium,    // body 13 / 400, textSecondary
    LabelSmall,    // JetBrains Mono 11 / 500 / 0.5, textMuted
};

// A font with its colour and line height (a multiple of the font size; 0 keeps the face's own).
struct TextStyle {
    QFont font;
    QColor color;
    qreal lineHeight = 0.0;
};

// The app's dark theme for one language: palette, one application style sheet and the fonts of
// the type scale. Sizes are logical pixels (1/96 inch).
//
// Style-sheet hooks (dynamic properties; change them through setVariant/setTextRole/setError so
// the widget is re-polished):
//   QPushButton  variant = "primary" (filled, with the theme's shadow while enabled), "outlined"
//                (also the default), "text", "noticeAction"
//   QFrame       variant = "card", "notice", "appBar", "panel" (sunken inner panel)
//   QFrame notice  tone = "success", "warning", "error", "info"
//   QLabel       textRole = "displayLarge" … "labelSmall" (type scale), "appBarTitle",
//                "fieldLabel", "fieldError", "notice"
//   QLineEdit / QTextEdit / QPlainTextEdit / QComboBox / QSpinBox   error = true
//   QLineEdit    tone = "success" (a green outline: the right answer of an exam question)
class AppTheme {
public:
    static AppTheme forLocale(const QLocale &locale);
    static AppTheme forLanguage(const QString &languageCode); // "ar" → Arabic, anything else Latin

    // Builds the theme for the locale and applies it to the application (style, palette, base font,
    // style sheet); it becomes current(). Does not change the layout direction.
    static void apply(QApplication &app, const QLocale &locale);
    void applyTo(QApplication &app) const;

    // The theme applied last (Latin until something is applied).
    static const AppTheme &current();

    bool isArabic() const { return _arabic; }
    QString languageCode() const;

    QStringList headingFamilies() const;
    QStringList bodyFamilies() const;
    QStringList labelFamilies() const;

    // The two style makers and the monospace label maker.
    TextStyle heading(qreal size, int weight, std::optional<qreal> letterSpacing = std::nullopt,
        QColor color = AppColors::textPrimary) const;
    TextStyle body(qreal size, int weight = 400, QColor color = AppColors::textPrimary) const;
    TextStyle label(
        qreal size = 11, int weight = 500, qreal letterSpacing = 0.5, QColor color = AppColors::textMuted) const;
    TextStyle textStyle(TextRole role) const;
    // The line height (a multiple of the font size; 0: the face's own) of a style-sheet text role
    // ("displayLarge" … "labelSmall", "appBarTitle", "fieldLabel", "fieldError", "notice").
    qreal lineHeight(const QString &textRole) const;
    // The hint (placeholder) text of inputs: body 13, textMuted.
    TextStyle hint() const;

    QFont headingFont(qreal size, int weight, std::optional<qreal> letterSpacing = std::nullopt) const;
    QFont bodyFont(qreal size, int weight = 400) const;
    QFont labelFont(qreal size = 11, int weight = 500) const;
    QFont font(TextRole role) const { return textStyle(role).font; }
    QFont baseFont() const; // the application font: body 13

    QPalette palette() const;
    QString styleSheet() const;

    static QString textRoleName(TextRole role); // "displayLarge", …

    // Widget helpers: set the style-sheet property and re-polish the widget.
    static void setVariant(QWidget *widget, const QString &variant);
    static void setTone(QWidget *widget, const QString &tone);
    static void setTextRole(QWidget *widget, TextRole role);
    static void setTextRole(QWidget *widget, const QString &role);
    static void setError(QWidget *widget, bool error);
    static void repolish(QWidget *widget);
    // A soft shadow under a filled button or a notice (elevation in logical pixels). The shadow
    // shows only while the widget is enabled. A widget whose shape is an opaque rounded rectangle
    // gives its corner radius: its shadow is then drawn without painting the widget into a picture
    // and blurring it on every paint.
    static void addElevation(QWidget *widget, qreal elevation, const QColor &shadow, qreal cornerRadius = -1);
    static void removeElevation(QWidget *widget);
    // The filled buttons' shadow: elevation 4 in 0x55FF2A4B.
    static constexpr qreal filledButtonElevation = 4;
    static QColor filledButtonShadow() { return QColor::fromRgba(0x55FF2A4B); }
    // The corner radius of buttons in the application style sheet (a button whose own sheet keeps
    // it and fills its background opaquely can give it to addElevation).
    static constexpr qreal buttonCornerRadius = 8;

    // Sizes in logical pixels as point sizes (1 px = 0.75 pt), so fractional sizes keep.
    static qreal pointsForPixels(qreal pixels) { return pixels * 0.75; }

private:
    explicit AppTheme(bool arabic) : _arabic(arabic) { }
    QString fontCss(const TextStyle &style) const;

    bool _arabic = false;
};
