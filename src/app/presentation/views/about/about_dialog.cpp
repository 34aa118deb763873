/*
 * Shows a modal fact sheet about the product, set up in two passes: _build creates the widgets
 * once and wires the Close button, then _applyState writes the texts that depend on the language.
 * The constructor must keep that order, because _applyState dereferences labels that _build makes.
 * A later LanguageChange event repeats only the second pass, so the widgets stay the same objects.
 * The product name reads the same in both languages and is therefore set in _build.
 */
#include "presentation/views/about/about_dialog.h"

#include "core/constants/app_version.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/views/about/meta_row.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/decorations.h"
#include "presentation/widgets/eliding_label.h"
#include "presentation/widgets/text_label.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using lang::pick;

AboutDialog::AboutDialog(QWidget *parent) : DialogFrame(parent)
{
    setObjectName(u"about_dialog"_s);
    setPanelWidth(460);
    _build();
    _applyState();
}

// WA_DeleteOnClose makes the dialog delete itself once closed, so a caller that keeps the result
// needs a QPointer. open() does not block, which is why the dialog lives on the heap and not on
// the stack.
AboutDialog *AboutDialog::openAbove(QWidget *context)
{
    auto *dialog = new AboutDialog(context);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setDismissOnClickOutside(true);
    dialog->open();
    return dialog;
}

void AboutDialog::_build()
{
    // 1. Header: the logo tile, the product name and the tagline.
    auto *header = new QHBoxLayout;
    header->setSpacing(14);
    m_logo = new QLabel(panel());
    m_logo->setObjectName(u"about_logo"_s);
    m_logo->setFixedSize(48, 48);
    m_logo->setAlignment(Qt::AlignCenter);
    m_logo->setStyleSheet(u"background: %1; border: 1px solid %2; border-radius: 12px;"_s.arg(
        AppColors::css(AppColors::sunkenSurface), AppColors::css(AppColors::hairline)));
    const QPixmap picture(u":/assets/images/logo.png"_s);
    // A resource that cannot be loaded gives a null pixmap and no error, hence the test. A picture
    // is fitted into 40 x 40 with its proportions kept (200 x 100 becomes 40 x 20), which leaves 3
    // pixels between it and the tile's 1-pixel border.
    if (!picture.isNull()) {
        m_logo->setPixmap(picture.scaled(40, 40, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } else {
        m_logo->setFont(MaterialIcons::font(28));
        m_logo->setText(MaterialIcons::glyph(u"school"));
        // setStyleSheet replaces the whole sheet, so the colour is appended to the existing one;
        // set alone, it would drop the tile's background and border.
        m_logo->setStyleSheet(m_logo->styleSheet() + u" color: %1;"_s.arg(AppColors::css(AppColors::accent)));
    }
    accessibility::hideFromScreenReaders(m_logo);
    header->addWidget(m_logo);
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    auto *product = new TextLabel(TextRole::TitleLarge, panel());
    product->setText(u"ORVANA"_s);
    accessibility::markAsHeading(product);
    names->addWidget(product);
    m_tagline = new ElidingLabel(panel());
    m_tagline->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(AppColors::textSecondary)));
    names->addWidget(m_tagline);
    header->addLayout(names, 1);
    column()->addLayout(header);

    // 2. Divider.
    column()->addWidget(hairlineDivider(panel()));

    // 3. Rows.
    m_version = new MetaRow(MetaRow::ValueFace::Plain, panel());
    m_version->setObjectName(u"about_version_row"_s);
    column()->addWidget(m_version);
    m_architecture = new MetaRow(MetaRow::ValueFace::Plain, panel());
    column()->addWidget(m_architecture);

    // 4. The boxed description.
    auto *box = new QFrame(panel());
    box->setObjectName(u"about_description_box"_s);
    AppTheme::setVariant(box, u"panel"_s);
    auto *boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(14, 12, 14, 12);
    m_description = new TextLabel(TextRole::BodyMedium, box);
    m_description->setWordWrap(true);
    m_description->setAlignment(Qt::AlignCenter);
    boxColumn->addWidget(m_description);
    column()->addWidget(box);

    // 5. Close.
    m_close = new QPushButton(panel());
    m_close->setObjectName(u"about_close_btn"_s);
    m_close->setDefault(true);
    AppTheme::setVariant(m_close, u"primary"_s);
    column()->addWidget(m_close);
    // accept() goes through QDialog::done, which honours WA_DeleteOnClose, so this button also
    // frees a dialog made by openAbove.
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
}

void AboutDialog::changeEvent(QEvent *event)
{
    DialogFrame::changeEvent(event);
    // The type test matters because setWindowTitle in _applyState raises a WindowTitleChange that
    // arrives here too and must not start another pass.
    if (event->type() == QEvent::LanguageChange)
        _applyState();
}

void AboutDialog::_applyState()
{
    // Read once, so that the texts picked in one pass agree on the language.
    const bool ar = lang::isArabic();
    setWindowTitle(pick(ar, u"About Orvana"_s, u"حول Orvana"_s));
    m_tagline->setText(pick(ar, u"Corvelle Global Ecosystem"_s, u"منظومة كورفيل العالمية"_s));
    // Fetched in each pass and not once in _build, so the tagline takes the face the theme gives
    // at that moment.
    m_tagline->setFont(AppTheme::current().bodyFont(13));
    m_version->setTexts(pick(ar, u"Version"_s, u"الإصدار"_s), appversion::buildLine());
    m_architecture->setTexts(pick(ar, u"Architecture"_s, u"المعمارية التقنية"_s),
        pick(ar, u"Native x64 / Desktop Engine"_s, u"محرك سطح المكتب / x64 أصلي"_s));
    m_description->setText(pick(ar,
        u"Orvana is the single access point to the Corvelle academy — its courses, certifications and "
        "workspaces — and to the studio and production divisions behind it."_s,
        u"تطبيق Orvana هو نقطة الوصول الموحّدة إلى أكاديمية كورفيل — دوراتها وشهاداتها ومساحات عملها — "
        "وإلى أقسام الاستوديو والإنتاج التي تقف خلفها."_s));
    m_close->setText(buttonText(pick(ar, u"Close"_s, u"إغلاق"_s)));
}
