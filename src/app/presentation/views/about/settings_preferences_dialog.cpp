/*
 * Lets the user choose the interface language from chips, one for each entry of
 * AppLocalizations::languages(). A click runs _choose, which only passes the code to the hook; the
 * highlighted chip is set in _applyState, which runs from the constructor and again on a
 * LanguageChange event. _build has to come first, since _applyState writes to the widgets it
 * creates. The chips are kept as guarded button pointers, so code that walks them tests for null
 * and casts back to LanguageChip.
 */
#include "presentation/views/about/settings_preferences_dialog.h"

#include "core/localization/app_localizations.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/views/about/meta_row.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/decorations.h"
#include "presentation/widgets/flow_layout.h"
#include "presentation/widgets/painted_button.h"
#include "presentation/widgets/text_label.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using lang::pick;

namespace {

// A language chip: a radio mark (a filled check mark in the accent red for the current language),
// the language's native name and its code in capitals in parentheses. The current language's chip
// is highlighted. Screen readers get a button with its checked state.
class LanguageChip : public PaintedButton {
public:
    LanguageChip(const AppLanguage &language, QWidget *parent) : PaintedButton(parent), m_language(language)
    {
        setObjectName(u"settings_language_chip_"_s + language.code);
        setSelectable(true);
        setLabel(language.menuLabel());
    }

    const QString &code() const { return m_language.code; }

    // The width repeats the steps of paintEvent: margin 14, mark 20, gap 10, name, gap 6, code,
    // margin 16. A name 60 wide and a code 30 wide give 156. A gap or font changed in one place
    // has to change in the other, or the text no longer fits its chip.
    QSize sizeHint() const override
    {
        const QFontMetrics name(nameFont());
        const QFontMetrics code(codeFont());
        return {
            14 + 20 + 10 + name.horizontalAdvance(m_language.nativeName) + 6 + code.horizontalAdvance(codeText()) + 16,
            44};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool current = isChecked();
        QPainterPath shape;
        // The half-pixel inset centres the 1-pixel outline on whole pixels, which keeps it sharp
        // under antialiasing: in a chip 156 wide the path runs from 0.5 to 155.5.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        const QColor accent = AppColors::accent;
        // The current language wins over hovering, so its chip keeps the accent tint under the
        // mouse.
        painter.fillPath(shape,
            current            ? AppColors::withOpacity(accent, 0.14)
                : underMouse() ? AppColors::withOpacity(AppColors::hoverSurface, 0.8)
                               : AppColors::sunkenSurface);
        // Focus is tested before the current state and gets a wider pen, so keyboard focus stays
        // visible on the current chip as well.
        painter.setPen(QPen(hasFocus() ? AppColors::highlight
                : current              ? AppColors::withOpacity(accent, 0.7)
                                       : AppColors::withOpacity(AppColors::white, 0.14),
            hasFocus() ? 2 : 1));
        painter.drawPath(shape);

        const bool rtl = isRightToLeft();
        int x = 14;
        // Hands out the next box of width w and moves x past it, so call it exactly once per item,
        // in reading order. Painting is not mirrored by itself, hence the right-to-left case: in a
        // chip 156 wide the 20-wide mark at x = 14 starts at 14, or at 156 - 14 - 20 = 122 when
        // mirrored.
        const auto place = [&](int w) {
            const QRect r(rtl ? width() - x - w : x, 0, w, height());
            x += w;
            return r;
        };
        painter.setFont(MaterialIcons::font(20));
        painter.setPen(current ? accent : AppColors::textMuted);
        painter.drawText(
            place(20), Qt::AlignCenter, MaterialIcons::glyph(current ? u"check_circle" : u"radio_button_unchecked"));
        x += 10;
        painter.setFont(nameFont());
        painter.setPen(AppColors::textPrimary);
        painter.drawText(place(QFontMetrics(nameFont()).horizontalAdvance(m_language.nativeName)), Qt::AlignCenter,
            m_language.nativeName);
        x += 6;
        painter.setFont(codeFont());
        painter.setPen(AppColors::textMuted);
        painter.drawText(place(QFontMetrics(codeFont()).horizontalAdvance(codeText())), Qt::AlignCenter, codeText());
    }

private:
    // Shared by sizeHint and paintEvent so that the measured text is the drawn one: the code "ar"
    // gives "(AR)".
    QString codeText() const { return u'(' + m_language.code.toUpper() + u')'; }
    static QFont nameFont() { return AppTheme::current().bodyFont(14, 600); }
    static QFont codeFont() { return AppTheme::current().labelFont(11, 600); }

    // Held by value, so the chip does not depend on how long the list it was made from lives.
    AppLanguage m_language;
};

} // namespace

SettingsPreferencesDialog::SettingsPreferencesDialog(LanguageHook onLanguageSelected, QWidget *parent)
    : DialogFrame(parent), m_onLanguageSelected(std::move(onLanguageSelected))
{
    setObjectName(u"settings_dialog"_s);
    setPanelWidth(480);
    _build();
    _applyState();
}

// An empty hook is accepted; clicks on the chips then do nothing. The dialog deletes itself on
// closing, so the returned pointer is not the caller's to delete.
SettingsPreferencesDialog *SettingsPreferencesDialog::openAbove(QWidget *context, LanguageHook onLanguageSelected)
{
    auto *dialog = new SettingsPreferencesDialog(std::move(onLanguageSelected), context);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setDismissOnClickOutside(true);
    dialog->open();
    return dialog;
}

// Returns null for a code without a chip. The cast holds because _build puts nothing but
// LanguageChip objects in the list; that class is local to this file, so the result has the base
// type.
QAbstractButton *SettingsPreferencesDialog::chip(const QString &code) const
{
    for (const auto &chip : m_chips) {
        if (chip && static_cast<LanguageChip *>(chip.data())->code() == code)
            return chip;
    }
    return nullptr;
}

void SettingsPreferencesDialog::_build()
{
    // 1. Header.
    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    // Aligned to the top so that the glyph stays beside the first line when the title or subtitle
    // wraps.
    header->addWidget(decorativeGlyph(panel(), u"settings", 26, AppColors::highlight), 0, Qt::AlignTop);
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    m_title = new TextLabel(TextRole::TitleLarge, panel());
    m_title->setWordWrap(true);
    accessibility::markAsHeading(m_title);
    names->addWidget(m_title);
    m_subtitle = new TextLabel(TextRole::BodyMedium, panel());
    m_subtitle->setWordWrap(true);
    names->addWidget(m_subtitle);
    header->addLayout(names, 1);
    column()->addLayout(header);

    // 2. Language section.
    column()->addWidget(hairlineDivider(panel()));
    m_sectionTitle = new TextLabel(TextRole::TitleMedium, panel());
    accessibility::markAsHeading(m_sectionTitle);
    column()->addWidget(m_sectionTitle);
    m_hint = new TextLabel(TextRole::BodyMedium, panel());
    m_hint->setWordWrap(true);
    column()->addWidget(m_hint);

    // 3. One chip per language, in the order of the list.
    auto *chips = new QWidget(panel());
    auto *flow = new FlowLayout(chips, 10, 10);
    for (const AppLanguage &language : AppLocalizations::languages()) {
        auto *chip = new LanguageChip(language, chips);
        // The lambda keeps its own copy of the code, because a click comes long after the loop's
        // reference has ended.
        const QString code = language.code;
        connect(chip, &QAbstractButton::clicked, this, [this, code] { _choose(code); });
        flow->addWidget(chip);
        m_chips << chip;
    }
    column()->addWidget(chips);

    // 4. Security & architecture.
    column()->addWidget(hairlineDivider(panel()));
    m_securityTitle = new TextLabel(TextRole::TitleMedium, panel());
    accessibility::markAsHeading(m_securityTitle);
    column()->addWidget(m_securityTitle);
    m_platform = new MetaRow(MetaRow::ValueFace::MonospaceGreen, panel());
    column()->addWidget(m_platform);

    // 5. Close.
    m_close = new QPushButton(panel());
    m_close->setObjectName(u"settings_close_btn"_s);
    m_close->setDefault(true);
    AppTheme::setVariant(m_close, u"primary"_s);
    column()->addWidget(m_close);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
}

void SettingsPreferencesDialog::_choose(const QString &code)
{
    // Compared with the language at the time of the click, not the one the dialog opened with.
    if (code == AppLocalizations::current().languageCode())
        return; // the current language: nothing to do
    if (!m_onLanguageSelected)
        return;                                     // the hook is not filled yet
    const LanguageHook hook = m_onLanguageSelected; // the call may close this dialog
    // Keep this last: a hook that closes the dialog may also cause its deletion, so no member may
    // be used afterwards. The local copy keeps the running function alive even if
    // m_onLanguageSelected goes.
    hook(code);
}

void SettingsPreferencesDialog::changeEvent(QEvent *event)
{
    DialogFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        _applyState();
}

void SettingsPreferencesDialog::_applyState()
{
    // One snapshot serves the whole pass, so the texts and the selected chip match the same
    // language.
    const AppLocalizations texts = AppLocalizations::current();
    const bool ar = texts.isAr();
    setWindowTitle(texts.translate(u"preferences"));
    m_title->setText(texts.translate(u"system_settings"));
    m_subtitle->setText(pick(ar, u"Orvana Workstation Preferences"_s, u"تفضيلات محطة عمل Orvana"_s));
    m_sectionTitle->setText(texts.translate(u"select_language"));
    m_hint->setText(pick(
        ar, u"Select interface language and text layout orientation."_s, u"اختر لغة الواجهة واتجاه عرض النصوص."_s));
    for (const auto &chip : std::as_const(m_chips)) {
        if (!chip)
            continue;
        // Set on every chip, not just the new one, so the previous choice is cleared: going from
        // "en" to "ar" passes false to the first and true to the second.
        static_cast<LanguageChip *>(chip.data())
            ->setSelected(static_cast<LanguageChip *>(chip.data())->code() == texts.languageCode());
        // The size hint is measured with the theme's fonts, which may differ by now; this makes
        // the flow layout ask for it again.
        chip->updateGeometry();
        chip->update();
    }
    m_securityTitle->setText(pick(ar, u"Security & Architecture"_s, u"الأمان والعمارة التقنية"_s));
    m_platform->setTexts(pick(ar, u"Platform Integration"_s, u"التكامل مع النظام"_s),
        pick(ar, u"Win32 HMENU & Platform Menu Bar"_s, u"Win32 HMENU و Platform Menu Bar"_s));
    m_close->setText(buttonText(texts.translate(u"close")));
}
