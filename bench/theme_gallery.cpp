// Renders the theme's controls and the loading placeholders in English and in Arabic to PNG files,
// for a look by eye. Usage: bench_theme_gallery [output folder]   (run with QT_QPA_PLATFORM=offscreen)

#include "core/constants/app_colors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/widgets/course_card_skeleton_grid.h"
#include "presentation/widgets/ledger_skeleton_list.h"
#include "presentation/widgets/skeleton_box.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTextStream>
#include <QVBoxLayout>

namespace {

// textsFor() fills these 22 strings by position, so the declaration order is the contract. All
// have the same type, so a swapped pair still compiles and only shows up as a wrong text in the
// picture.
struct Texts {
    QString display, displayMedium, titleLarge, titleMedium, bodyLarge, bodyMedium, label;
    QString enrol, preview, later, disabled, email, emailHint, password, passwordError, cardTitle, cardBody;
    QString noticeText, noticeAction, success, warning, errorText;
};

// Both lists must follow the field order of Texts. A new field needs an entry at the same place in
// each language; one left out at the end would silently stay an empty string.
Texts textsFor(bool ar)
{
    if (ar)
        return {QStringLiteral("أكاديمية التدريب 2025"), QStringLiteral("دوراتي"), QStringLiteral("مقدمة في البرمجة"),
            QStringLiteral("الوحدة الأولى: الأساسيات"),
            QStringLiteral("تعلّم بناء تطبيقات سطح المكتب خطوة بخطوة مع Qt."),
            QStringLiteral("١٢ درساً · ٣ ساعات و٢٠ دقيقة"), QStringLiteral("رمز الشهادة: CERT-2025-0042"),
            QStringLiteral("سجّل الآن"), QStringLiteral("معاينة"), QStringLiteral("لاحقاً"), QStringLiteral("غير متاح"),
            QStringLiteral("البريد الإلكتروني"), QStringLiteral("name@example.com"), QStringLiteral("كلمة المرور"),
            QStringLiteral("كلمة المرور قصيرة جداً"), QStringLiteral("تصميم الواجهات"),
            QStringLiteral("بطاقة على السطح مع حد رفيع فاتح."), QStringLiteral("تم حفظ الملاحظة"),
            QStringLiteral("تراجع"), QStringLiteral("تم الدفع بنجاح"), QStringLiteral("بانتظار المراجعة"),
            QStringLiteral("تعذّر الاتصال بالخادم")};
    return {QStringLiteral("Training Academy 2025"), QStringLiteral("My courses"),
        QStringLiteral("Introduction to programming"), QStringLiteral("Module 1: The basics"),
        QStringLiteral("Learn to build desktop apps step by step with Qt."), QStringLiteral("12 lessons · 3 h 20 min"),
        QStringLiteral("CERTIFICATE ID: CERT-2025-0042"), QStringLiteral("Enrol now"), QStringLiteral("Preview"),
        QStringLiteral("Later"), QStringLiteral("Unavailable"), QStringLiteral("Email"),
        QStringLiteral("name@example.com"), QStringLiteral("Password"), QStringLiteral("The password is too short"),
        QStringLiteral("Interface design"), QStringLiteral("A card on the surface with a thin light border."),
        QStringLiteral("Note saved"), QStringLiteral("Undo"), QStringLiteral("Payment completed"),
        QStringLiteral("Waiting for review"), QStringLiteral("The server could not be reached")};
}

// The label has no parent yet; it gets one when its layout belongs to a widget, and is then
// deleted with the page.
QLabel *text(const QString &s, TextRole role)
{
    auto *l = new QLabel(s);
    AppTheme::setTextRole(l, role);
    return l;
}

// An empty tone leaves the plain notice look, and an empty action leaves out the button. The frame
// is returned without a parent, for the caller to add to a layout.
QFrame *notice(const QString &message, const QString &tone, const QString &action)
{
    auto *frame = new QFrame;
    AppTheme::setVariant(frame, QStringLiteral("notice"));
    if (!tone.isEmpty())
        AppTheme::setTone(frame, tone);
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(16, 10, 8, 10);
    auto *l = new QLabel(message);
    AppTheme::setTextRole(l, QStringLiteral("notice"));
    // The stretch gives the message all spare width, which pushes the action and the closing glyph
    // to the far end of the row.
    row->addWidget(l, 1);
    if (!action.isEmpty()) {
        auto *b = new QPushButton(action);
        AppTheme::setVariant(b, QStringLiteral("noticeAction"));
        row->addWidget(b);
    }
    // A plain label that carries the glyph; it is there for the picture and does not react to
    // clicks.
    auto *close = new QLabel;
    MaterialIcons::setOn(close, u"close", 20, AppColors::white);
    row->addWidget(close);
    return frame;
}

// Builds the page without a parent, so the caller deletes it, and its widgets go with it. The rows
// are stacked in one column: text roles, buttons, fields, card with notices, glyphs and colour
// swatches.
QWidget *controls(bool ar)
{
    const Texts t = textsFor(ar);
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("galleryControls"));
    page->setAutoFillBackground(true);
    auto *col = new QVBoxLayout(page);
    col->setContentsMargins(32, 32, 32, 32);
    col->setSpacing(14);

    col->addWidget(text(t.display, TextRole::DisplayLarge));
    col->addWidget(text(t.displayMedium, TextRole::DisplayMedium));
    col->addWidget(text(t.titleLarge, TextRole::TitleLarge));
    col->addWidget(text(t.titleMedium, TextRole::TitleMedium));
    col->addWidget(text(t.bodyLarge, TextRole::BodyLarge));
    col->addWidget(text(t.bodyMedium, TextRole::BodyMedium));
    col->addWidget(text(t.label, TextRole::LabelSmall));

    // This layout starts without a parent. Its buttons become children of the page only when
    // addLayout() attaches it below.
    auto *buttons = new QHBoxLayout;
    auto *primary = new QPushButton(t.enrol);
    AppTheme::setVariant(primary, QStringLiteral("primary"));
    AppTheme::addElevation(primary, 4, AppColors::argb(0x55FF2A4B));
    primary->setIcon(MaterialIcons::icon(u"shopping_cart", AppColors::white));
    auto *outlined = new QPushButton(t.preview);
    AppTheme::setVariant(outlined, QStringLiteral("outlined"));
    outlined->setIcon(MaterialIcons::icon(u"play_circle", AppColors::textPrimary, MaterialIcons::Style::Outlined));
    auto *textButton = new QPushButton(t.later);
    AppTheme::setVariant(textButton, QStringLiteral("text"));
    auto *disabled = new QPushButton(t.disabled);
    AppTheme::setVariant(disabled, QStringLiteral("primary"));
    disabled->setEnabled(false);
    auto *focused = new QPushButton(t.preview);
    focused->setObjectName(QStringLiteral("focusedButton"));
    for (QPushButton *b : {primary, outlined, textButton, disabled, focused})
        buttons->addWidget(b);
    // Takes the spare width, so the buttons keep their natural size at the leading edge, which is
    // the right one in Arabic.
    buttons->addStretch(1);
    col->addLayout(buttons);

    // Row 0 holds the labels, row 1 the inputs and row 2 the error text. The plain input and the
    // combo box have no label, but they sit in row 1 too, so all four inputs line up.
    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(16);
    fields->setVerticalSpacing(6);
    auto *emailLabel = text(t.email, TextRole::BodyMedium);
    AppTheme::setTextRole(emailLabel, QStringLiteral("fieldLabel"));
    auto *email = new QLineEdit;
    email->setPlaceholderText(t.emailHint);
    // render() finds the field to focus by this name, so the two must change together.
    email->setObjectName(QStringLiteral("focusedInput"));
    auto *passwordLabel = new QLabel(t.password);
    AppTheme::setTextRole(passwordLabel, QStringLiteral("fieldLabel"));
    // Three characters match the error text about a short password; the echo mode draws them
    // masked.
    auto *password = new QLineEdit(QStringLiteral("abc"));
    password->setEchoMode(QLineEdit::Password);
    AppTheme::setError(password, true);
    auto *passwordError = new QLabel(t.passwordError);
    AppTheme::setTextRole(passwordError, QStringLiteral("fieldError"));
    auto *plain = new QLineEdit(ar ? QStringLiteral("نص مكتوب") : QStringLiteral("Typed text"));
    fields->addWidget(emailLabel, 0, 0);
    fields->addWidget(email, 1, 0);
    fields->addWidget(passwordLabel, 0, 1);
    fields->addWidget(password, 1, 1);
    fields->addWidget(passwordError, 2, 1);
    fields->addWidget(plain, 1, 2);
    auto *combo = new QComboBox;
    // The first item added to an empty combo box becomes the current one, so the closed box shows
    // the language's own name.
    combo->addItems({ar ? QStringLiteral("العربية") : QStringLiteral("English"), QStringLiteral("Other")});
    fields->addWidget(combo, 1, 3);
    col->addLayout(fields);

    auto *cardRow = new QHBoxLayout;
    auto *card = new QFrame;
    AppTheme::setVariant(card, QStringLiteral("card"));
    auto *cardCol = new QVBoxLayout(card);
    cardCol->setContentsMargins(16, 16, 16, 16);
    auto *cardHead = new QHBoxLayout;
    auto *cardIcon = new QLabel;
    MaterialIcons::setOn(cardIcon, u"workspace_premium", 28, AppColors::gold);
    cardHead->addWidget(cardIcon);
    cardHead->addWidget(text(t.cardTitle, TextRole::TitleMedium), 1);
    cardCol->addLayout(cardHead);
    cardCol->addWidget(text(t.cardBody, TextRole::BodyMedium));
    auto *slider = new QSlider(Qt::Horizontal);
    slider->setRange(0, 100);
    // A value of 40 out of 100 keeps the handle away from both ends, so the groove is visible on
    // either side of it.
    slider->setValue(40);
    cardCol->addWidget(slider);
    cardRow->addWidget(card, 1);

    // The first notice has an action and no tone; the other three have a tone and no action. With
    // equal stretch, this column and the card share the width of the row.
    auto *notices = new QVBoxLayout;
    notices->addWidget(notice(t.noticeText, QString(), t.noticeAction));
    notices->addWidget(notice(t.success, QStringLiteral("success"), QString()));
    notices->addWidget(notice(t.warning, QStringLiteral("warning"), QString()));
    notices->addWidget(notice(t.errorText, QStringLiteral("error"), QString()));
    cardRow->addLayout(notices, 1);
    col->addLayout(cardRow);

    auto *glyphs = new QHBoxLayout;
    // The names need their terminating null, because QStringView measures the length from the bare
    // pointer. Nine names with a filled and an outlined label each give 18 glyphs.
    const char16_t *names[] = {u"home", u"explore", u"manage_accounts", u"school", u"play_arrow",
        u"account_balance_wallet", u"verified", u"settings", u"logout"};
    for (const char16_t *name : names) {
        auto *filled = new QLabel;
        MaterialIcons::setOn(filled, QStringView(name), 28, AppColors::textPrimary);
        auto *outline = new QLabel;
        MaterialIcons::setOn(outline, QStringView(name), 28, AppColors::highlight, MaterialIcons::Style::Outlined);
        glyphs->addWidget(filled);
        glyphs->addWidget(outline);
        glyphs->addSpacing(10);
    }
    glyphs->addStretch(1);
    col->addLayout(glyphs);

    auto *swatches = new QHBoxLayout;
    // The text colour is worked out from each background rather than fixed, so the row shows
    // whether "Aa" stays readable on every swatch.
    for (const QColor &c : {AppColors::primary, AppColors::accent, AppColors::highlight, AppColors::success,
             AppColors::warning, AppColors::gold, AppColors::danger, AppColors::textSubtle}) {
        auto *s = new QLabel(QStringLiteral("Aa"));
        s->setAlignment(Qt::AlignCenter);
        s->setFixedSize(44, 32);
        s->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 6px; font-weight: 700;")
                             .arg(AppColors::css(c), AppColors::css(AppColors::accessibleForegroundFor(c))));
        swatches->addWidget(s);
    }
    swatches->addStretch(1);
    col->addLayout(swatches);
    // Absorbs any height left over, so the rows stay together at the top instead of spreading out.
    col->addStretch(1);
    return page;
}

// The page adds a margin of 32 on each side, so it has to be rendered 64 wider than gridWidth:
// main() passes 1200 here and 1264 to render().
QWidget *placeholders(int gridWidth)
{
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    auto *col = new QVBoxLayout(page);
    col->setContentsMargins(32, 32, 32, 32);
    col->setSpacing(24);
    auto *row = new QHBoxLayout;
    row->addWidget(new SkeletonBox(240, 48, 8));
    // A radius of 24 is half of the 48 side, which makes this box a circle.
    row->addWidget(new SkeletonBox(48, 48, 24));
    // Mixes rounded and square corners, and its unbounded width contrasts with the two fixed boxes
    // before it.
    row->addWidget(new SkeletonBox(SkeletonBox::unbounded, 48, SkeletonBox::Radii{16, 0, 16, 0}));
    col->addLayout(row);
    auto *ledger = new LedgerSkeletonList(3);
    ledger->setFixedWidth(gridWidth);
    col->addWidget(ledger);
    auto *grid = new CourseCardSkeletonGrid(4);
    grid->setFixedWidth(gridWidth);
    // The height depends on the width, so it is asked for with the same width that was fixed just
    // above.
    grid->setFixedHeight(grid->heightForWidth(gridWidth));
    col->addWidget(grid);
    return page;
}

// Shows the page, lets the layout settle, puts every skeleton box at the same sweep position and
// saves the picture. The fixed position keeps a running shimmer from making each run look
// different. Returns false if the file could not be written.
bool render(QWidget *w, int width, const QString &path, qreal sweep)
{
    // heightForWidth() is not positive when the height does not depend on the width; the size hint
    // is used then.
    w->resize(width, w->heightForWidth(width) > 0 ? w->heightForWidth(width) : w->sizeHint().height());
    w->show();
    // Only the controls page has this field; for the placeholders the search gives null and the
    // step is skipped. The window is activated first, because a widget gets the keyboard focus
    // only in an active window.
    if (auto *input = w->findChild<QLineEdit *>(QStringLiteral("focusedInput"))) {
        w->activateWindow();
        input->setFocus();
    }
    // Delivers the show and layout events, so that adjustSize() measures a laid-out page.
    QApplication::processEvents();
    w->adjustSize();
    // adjustSize() sets both dimensions from the content. This puts the requested width back and
    // keeps the new height.
    w->resize(width, w->height());
    QApplication::processEvents();
    // The search is recursive, so it also reaches boxes nested inside other widgets. It comes
    // after the layout passes, so the position is set just before the picture is taken.
    for (SkeletonBox *box : w->findChildren<SkeletonBox *>())
        box->setProgress(sweep);
    QApplication::processEvents();
    const bool ok = w->grab().save(path);
    w->hide();
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("theme_gallery");
    QDir().mkpath(out);
    QTextStream console(stdout);
    console << "fonts complete: " << (AppFonts::ensureLoaded() ? "yes" : "no") << "\n";

    for (const QString lang : {QStringLiteral("en"), QStringLiteral("ar")}) {
        const bool ar = lang == QLatin1String("ar");
        // The theme and the direction are set before any page of this language is built. The
        // direction belongs to the application, so new widgets take it over and the Arabic page is
        // mirrored.
        AppTheme::apply(app, QLocale(lang));
        app.setLayoutDirection(ar ? Qt::RightToLeft : Qt::LeftToRight);
        // Printed so that the fonts chosen for each language can be checked beside the pictures.
        console << lang << " heading " << AppTheme::current().headingFamilies().join(QLatin1String(", ")) << " | body "
                << AppTheme::current().bodyFamilies().join(QLatin1String(", ")) << "\n";

        QWidget *c = controls(ar);
        const QString controlsPath = out + QStringLiteral("/controls_%1.png").arg(lang);
        // The controls page contains no skeleton boxes, so the sweep value has no effect here.
        render(c, 1100, controlsPath, 0.5);
        // Deleting the page here means that no widget of this language is left when the next theme
        // is applied.
        delete c;
        QWidget *p = placeholders(1200);
        const QString placeholdersPath = out + QStringLiteral("/placeholders_%1.png").arg(lang);
        // 1264 is the grid width of 1200 plus the two margins of 32.
        render(p, 1264, placeholdersPath, 0.45);
        delete p;
        console << controlsPath << "\n" << placeholdersPath << "\n";
    }
    return 0;
}
