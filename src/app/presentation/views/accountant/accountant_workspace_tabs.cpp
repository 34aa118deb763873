// AccountantWorkspaceView's tabs 2 to 4: the tax settings with their live breakdown and save, the
// coupon manager and the wallets with their audited adjustments, and the change log.

#include "presentation/views/accountant/accountant_workspace_view.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "data/models/accountant_action_answer.h"
#include "data/models/json_read.h"
#include "data/services/api_service_finance.h"
#include "presentation/pages/page_task.h"
#include "presentation/views/accountant/accountant_texts.h"
#include "presentation/views/accountant/wallet_adjust_dialog.h"
#include "presentation/views/accountant/wallet_row.h"
#include "presentation/views/auditor/auditor_texts.h"
#include "presentation/widgets/activity_log_panel.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/flow_layout.h"
#include "presentation/widgets/row_list_view.h"
#include "presentation/widgets/text_field.h"
#include "presentation/widgets/text_label.h"
#include "presentation/widgets/vector_list_model.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QToolButton>

using namespace accountanttexts;

namespace {

// Turns both literals into QString on each call, then lets lang::pick choose one. Each pointer is
// read up to its terminating zero, so pass u"..." literals or other terminated text.
QString tabText(bool isAr, const char16_t *english, const char16_t *arabic)
{
    return lang::pick(isAr, QString::fromUtf16(english), QString::fromUtf16(arabic));
}

// The key serves twice: as the object name and as the style sheet's selector. For
// accountant_tax_card the rule starts "#accountant_tax_card {", so the border and background apply
// to the card alone and are not inherited by the labels and fields inside it. Give each card its
// own key.
QWidget *accentCard(QWidget *parent, const QString &key, const QColor &accent)
{
    auto *card = new QWidget(parent);
    card->setObjectName(key);
    // Makes a plain QWidget paint the background and border that its style sheet describes.
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 14px; }")
                            .arg(key, AppColors::css(AppColors::sunkenSurface), AppColors::css(AppColors::withOpacity(accent, 0.45))));
    return card;
}

// The label is made without text. The _apply methods fill it in the current language, so a
// language change needs no new widgets.
TextLabel *smallLabel(QWidget *parent)
{
    auto *label = new TextLabel(parent);
    label->setStyleSheet(QStringLiteral("color: %1; %2")
                             .arg(AppColors::css(AppColors::textSecondary), cssFont(AppTheme::current().bodyFont(12, 600))));
    return label;
}

TextLabel *cardTitle(QWidget *parent)
{
    auto *label = new TextLabel(parent);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1; %2")
                             .arg(AppColors::css(AppColors::textPrimary), cssFont(AppTheme::current().headingFont(16, 700))));
    return label;
}

// A label over its input, as one box of a wrapping row.
QWidget *labelled(QWidget *parent, TextLabel *label, QWidget *input, int width)
{
    // The box takes over both widgets, whichever parent they were made with, and its fixed width
    // makes the flow layout move label and input to the next line as one piece.
    auto *box = new QWidget(parent);
    box->setFixedWidth(width);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    label->setParent(box);
    input->setParent(box);
    // Ties the label to its input for keyboard mnemonics and assistive tools.
    label->setBuddy(input);
    column->addWidget(label);
    column->addWidget(input);
    return box;
}

// The focus rule takes from the padding what it adds as border, so the button keeps its size when
// focused: 2 + 7 = 9 px above and below, 2 + 14 = 16 px at the sides, the same as the borderless 9
// and 16. Change these numbers together. The disabled look uses the same fill at 35 percent
// opacity.
QString filledButtonStyle(const QColor &fill)
{
    return QStringLiteral("QPushButton { %1 background: %2; color: #000000; border: none; border-radius: 8px; padding: 9px 16px; }"
                          "QPushButton:disabled { background: %3; color: %4; }"
                          "QPushButton:focus { border: 2px solid %5; padding: 7px 14px; }")
        .arg(cssFont(AppTheme::current().bodyFont(13, 700)), AppColors::css(fill), AppColors::css(AppColors::withOpacity(fill, 0.35)),
            AppColors::css(AppColors::textMuted), AppColors::css(AppColors::white));
}

// QLineEdit::setText moves the cursor to the end, so it is called only when the text differs.
// Typing 5 inside "14" gives "154"; the edit handler stores "154" in the state, the next
// _applyState finds the same text here and the cursor stays after the 5.
void setTextKeepingCursor(QLineEdit *field, const QString &text)
{
    if (field->text() != text)
        field->setText(text);
}

// A request whose answer is only its success.
QCoro::Task<bool> succeeded(QCoro::Task<void> request)
{
    // A failed request throws here and the exception passes on to the caller, so true is returned
    // for a success alone. The bool exists because the follow-up step in _deleteCoupon takes a
    // value, which a Task<void> does not give.
    co_await std::move(request);
    co_return true;
}

} // namespace

// ----- Taxes -----------------------------------------------------------------------------------

QWidget *AccountantWorkspaceView::_buildTaxesTab()
{
    // Builds the widgets once and connects them to m_state.taxForm. Texts, checked state and
    // button state are left to _applyTaxes, so a new widget here usually needs a line there too.
    auto *view = new QWidget(this);
    view->setObjectName(QStringLiteral("accountant_taxes_tab"));
    auto *outer = new QVBoxLayout(view);
    outer->setContentsMargins(0, 0, 0, 0);
    QWidget *card = accentCard(view, QStringLiteral("accountant_tax_card"), amber);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);

    m_taxEnabled = new QCheckBox(card);
    m_taxEnabled->setObjectName(QStringLiteral("accountant_tax_enabled_switch"));
    m_taxEnabled->setStyleSheet(QStringLiteral("QCheckBox { color: %1; %2 spacing: 10px; }")
                                    .arg(AppColors::css(AppColors::textPrimary), cssFont(AppTheme::current().bodyFont(14, 700))));
    // The switch writes to the form first and then refreshes the page, because _applyTaxes reads
    // the form and would otherwise set the switch back to its old state.
    connect(m_taxEnabled, &QCheckBox::toggled, this, [this](bool on) {
        m_state.taxForm.enabled = on;
        _applyState();
    });
    m_taxSubtitle = new TextLabel(card);
    m_taxSubtitle->setWordWrap(true);
    m_taxSubtitle->setStyleSheet(QStringLiteral("color: %1; %2")
                                     .arg(AppColors::css(AppColors::textMuted), cssFont(AppTheme::current().bodyFont(12))));
    column->addWidget(m_taxEnabled);
    column->addWidget(m_taxSubtitle);

    // Made without a parent on purpose: the card already has its column layout, and addLayout
    // below makes the column the owner.
    auto *fields = new FlowLayout(nullptr, 14, 14);
    // One handler serves four fields: the pointer to member says which text of the form an input
    // edits. The same pairs of field and member are repeated in _applyTaxes for the way back, so a
    // new field must be added in both places.
    const auto field = [this, card](const QString &key, QString AccountantTaxForm::*member) {
        auto *input = new TextField(card);
        input->setObjectName(key);
        // textEdited reports the user's typing and not setText, so writing the form back into the
        // fields does not come round to this handler again.
        connect(input, &QLineEdit::textEdited, this, [this, member](const QString &text) {
            m_state.taxForm.*member = text;
            _applyState();
        });
        return input;
    };
    m_taxName = field(QStringLiteral("accountant_tax_name_field"), &AccountantTaxForm::label);
    m_taxRate = field(QStringLiteral("accountant_tax_rate_field"), &AccountantTaxForm::rate);
    // A hint for on-screen keyboards only; it rejects nothing. Letters can still be typed or
    // pasted, and the check happens when settingsBody is asked for at saving.
    m_taxRate->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_legalName = field(QStringLiteral("accountant_tax_legal_name_field"), &AccountantTaxForm::legalName);
    m_taxNumber = field(QStringLiteral("accountant_tax_number_field"), &AccountantTaxForm::registrationNumber);
    m_taxMode = new QComboBox(card);
    m_taxMode->setObjectName(QStringLiteral("accountant_tax_mode_dropdown"));
    // The position carries the meaning: index 0 is inclusive and index 1 exclusive, both in the
    // handler below and in _applyTaxes. The visible texts start empty and are set there.
    m_taxMode->addItem(QString(), QStringLiteral("inclusive"));
    m_taxMode->addItem(QString(), QStringLiteral("exclusive"));
    // activated is sent for a choice made by the user and not for setCurrentIndex, so _applyTaxes
    // can select the item without starting another refresh.
    connect(m_taxMode, &QComboBox::activated, this, [this](int index) {
        m_state.taxForm.exclusive = index == 1;
        _applyState();
    });
    // This order fixes the index of each caption in m_taxLabels. It must match the labels array in
    // _applyTaxes: name, rate, mode, legal name, number. Swapping two entries in one list alone
    // would put captions over the wrong inputs.
    const std::array<QWidget *, 5> inputs{m_taxName, m_taxRate, m_taxMode, m_legalName, m_taxNumber};
    for (QWidget *input : inputs) {
        TextLabel *label = smallLabel(card);
        m_taxLabels.push_back(label);
        fields->addWidget(labelled(card, label, input, 260));
    }
    column->addLayout(fields);

    m_previewCaption = new TextLabel(card);
    m_previewCaption->setStyleSheet(QStringLiteral("color: %1; %2")
                                        .arg(AppColors::css(amber), cssFont(AppTheme::current().labelFont(11, 700))));
    m_taxPreview = new TextLabel(card);
    m_taxPreview->setObjectName(QStringLiteral("accountant_tax_preview_text"));
    m_taxPreview->setWordWrap(true);
    // Shows markup characters as they are instead of letting the label detect rich text.
    m_taxPreview->setTextFormat(Qt::PlainText);
    m_taxPreview->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 8px; padding: 12px; %3 }")
                                    .arg(AppColors::css(AppColors::textPrimary), AppColors::css(AppColors::dialogSurface),
                                        cssFont(AppTheme::current().labelFont(12.5, 600))));
    column->addWidget(m_previewCaption);
    column->addWidget(m_taxPreview);

    m_saveTax = new QPushButton(card);
    m_saveTax->setObjectName(QStringLiteral("accountant_save_tax_btn"));
    m_saveTax->setAutoDefault(false);
    m_saveTax->setCursor(Qt::PointingHandCursor);
    m_saveTax->setStyleSheet(filledButtonStyle(amber));
    connect(m_saveTax, &QPushButton::clicked, this, &AccountantWorkspaceView::_saveTaxSettings);
    // Keeps the button at its natural width on the starting side, which is the right side in a
    // right-to-left layout.
    column->addWidget(m_saveTax, 0, Qt::AlignLeading);
    outer->addWidget(card);
    return view;
}

// Copies the form into the widgets and may run after each keystroke, so it must not trigger the
// handlers that write the form. The blocker, textEdited and activated each take care of that for
// their kind of widget.
void AccountantWorkspaceView::_applyTaxes(bool ar)
{
    const AccountantTaxForm &form = m_state.taxForm;
    m_taxEnabled->setText(tabText(ar, u"Enable Platform Sales Tax / VAT Calculation", u"تفعيل احتساب ضريبة المبيعات / القيمة المضافة على المنصة"));
    if (m_taxEnabled->isChecked() != form.enabled) {
        // setChecked sends toggled for program changes too; unblocked, it would call _applyState
        // again while this pass is still setting the widgets.
        const QSignalBlocker quiet(m_taxEnabled);
        m_taxEnabled->setChecked(form.enabled);
    }
    m_taxSubtitle->setText(tabText(ar, u"Automatically stamps subtotal, tax rate, and tax amount on every new completed purchase.",
        u"يسجل تلقائياً المجموع الفرعي ونسبة الضريبة وقيمة الضريبة على كل عملية شراء مكتملة جديدة."));
    const std::array<QString, 5> labels{
        tabText(ar, u"Tax Label (e.g. VAT, Sales Tax)", u"مسمى الضريبة (مثل: ضريبة القيمة المضافة، VAT)"),
        tabText(ar, u"Tax Rate (%)", u"نسبة الضريبة (%)"),
        tabText(ar, u"Pricing Mode", u"نمط التسعير"),
        tabText(ar, u"Company Legal Name", u"الاسم القانوني للشركة"),
        tabText(ar, u"Tax Registration / TRN Number", u"الرقم الضريبي / رقم التسجيل الضريبي"),
    };
    // Runs over five captions, so _buildTaxesTab must have filled m_taxLabels with five labels
    // before the first call.
    for (std::size_t i = 0; i < labels.size(); ++i)
        m_taxLabels[i]->setText(labels[i]);
    setTextKeepingCursor(m_taxName, form.label);
    setTextKeepingCursor(m_taxRate, form.rate);
    setTextKeepingCursor(m_legalName, form.legalName);
    setTextKeepingCursor(m_taxNumber, form.registrationNumber);
    m_taxMode->setItemText(0, tabText(ar, u"Tax Inclusive (Built into Price)", u"شامل الضريبة (مدمج ضمن السعر)"));
    m_taxMode->setItemText(1, tabText(ar, u"Tax Exclusive (Added on Top)", u"غير شامل الضريبة (تُضاف فوق السعر)"));
    m_taxMode->setCurrentIndex(form.exclusive ? 1 : 0);
    m_previewCaption->setText(tabText(ar, u"LIVE SAMPLE BREAKDOWN ON A $100.00 COURSE", u"معاينة فورية لتفصيل فاتورة دورة بقيمة $100.00"));
    // The breakdown is computed anew from the form as typed, not from what was last saved, which
    // is what makes the preview follow each change.
    m_taxPreview->setText(form.breakdownText(ar));
    m_saveTax->setText(buttonText(m_state.isSavingTax() ? tabText(ar, u"Saving...", u"جارٍ الحفظ...")
                                                        : tabText(ar, u"Save Tax & Compliance Settings", u"حفظ إعدادات الضرائب والامتثال")));
    m_saveTax->setEnabled(m_state.canSaveTax());
}

// Sends the form, shows what came back and then reloads the finance data. A form that gives no
// settings body ends with a notice before any request is made, and a failed save leaves the form
// untouched.
void AccountantWorkspaceView::_saveTaxSettings()
{
    // Checked here as well as through the button's enabled state, so a call that arrives by
    // another way obeys the same condition.
    if (!m_state.canSaveTax())
        return;
    const std::optional<Json> settings = m_state.taxForm.settingsBody();
    if (!settings) { // nothing is sent
        _showNotice(tabText(lang::isArabic(), u"Enter a valid tax percentage between 0 and 50.", u"يرجى إدخال نسبة ضريبة صالحة بين 0 و 50."), true);
        return;
    }
    trackAction(
        this, m_state.taxSave,
        thenWhileAlive(this, m_api->updateAccountantTaxSettings(*settings),
            [](AccountantWorkspaceView *page, const Json &answer) {
                const AccountantActionAnswer saved = AccountantActionAnswer::fromJson(answer);
                if (saved.taxConfig()) // the form shows what the academy stored
                    page->m_state.taxForm.fill(*saved.taxConfig());
                // Runs right after the fill, so the fields show the stored values at once and do
                // not wait for the reload that follows.
                page->_applyState();
                // The answer's own message comes first; the fixed text stands in when it has none.
                page->_showNotice(saved.message().value_or(
                    tabText(lang::isArabic(), u"Tax compliance settings saved.", u"تم حفظ إعدادات الضرائب والامتثال.")));
                return page->_loadAllFinanceDataAwaited();
            }),
        [this](const Result<void> &saved) {
            if (!saved.ok())
                _showNotice(saved.error(), true); // the form keeps what was typed
        },
        [this] { _applyState(); });
}

// ----- Wallets and coupons ---------------------------------------------------------------------

QWidget *AccountantWorkspaceView::_buildWalletsAndCouponsTab()
{
    auto *view = new QWidget(this);
    view->setObjectName(QStringLiteral("accountant_wallets_tab"));
    auto *outer = new QVBoxLayout(view);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(20);

    // The coupon card comes first, then the wallet card. They share this tab and the finance data,
    // but each has its own empty text, shown in place of its list.
    QWidget *coupons = accentCard(view, QStringLiteral("accountant_coupon_card"), green);
    auto *couponColumn = new QVBoxLayout(coupons);
    couponColumn->setContentsMargins(20, 20, 20, 20);
    couponColumn->setSpacing(14);
    m_couponTitle = cardTitle(coupons);
    couponColumn->addWidget(m_couponTitle);
    auto *form = new FlowLayout(nullptr, 12, 12);
    m_couponCode = new TextField(coupons);
    m_couponCode->setObjectName(QStringLiteral("accountant_coupon_code_field"));
    m_couponPercent = new TextField(coupons);
    m_couponPercent->setObjectName(QStringLiteral("accountant_coupon_percent_field"));
    m_couponMaxUses = new TextField(coupons);
    m_couponMaxUses->setObjectName(QStringLiteral("accountant_coupon_max_uses_field"));
    // Like the tax inputs, this order sets the index of each caption in m_couponLabels and must
    // match the three labels in _applyWalletsAndCoupons: code, percent, maximum uses.
    const std::array<std::pair<QLineEdit *, QString AccountantWorkspaceViewState::*>, 3> couponFields{{
        {m_couponCode, &AccountantWorkspaceViewState::couponCode},
        {m_couponPercent, &AccountantWorkspaceViewState::couponPercent},
        {m_couponMaxUses, &AccountantWorkspaceViewState::couponMaxUses},
    }};
    for (const auto &[input, member] : couponFields) {
        // Set before the handler is connected, so the first text is not written back to the state.
        // For the percent and the maximum uses this is where the state reaches the field;
        // _applyWalletsAndCoupons writes back the code alone.
        input->setText(m_state.*member);
        // textChanged also reports changes made by the program, so clearing a field empties its
        // state text too. The copy member = member gives the lambda an ordinary variable instead
        // of a structured binding.
        connect(input, &QLineEdit::textChanged, this, [this, member = member](const QString &text) { m_state.*member = text; });
        connect(input, &QLineEdit::returnPressed, this, &AccountantWorkspaceView::_createCoupon);
        TextLabel *label = smallLabel(coupons);
        m_couponLabels.push_back(label);
        form->addWidget(labelled(coupons, label, input, input == m_couponCode ? 220 : 140));
    }
    m_couponPercent->setInputMethodHints(Qt::ImhDigitsOnly);
    m_couponMaxUses->setInputMethodHints(Qt::ImhDigitsOnly);
    m_createCoupon = new QPushButton(coupons);
    m_createCoupon->setObjectName(QStringLiteral("accountant_create_coupon_btn"));
    m_createCoupon->setAutoDefault(false);
    m_createCoupon->setCursor(Qt::PointingHandCursor);
    m_createCoupon->setStyleSheet(filledButtonStyle(green));
    connect(m_createCoupon, &QPushButton::clicked, this, &AccountantWorkspaceView::_createCoupon);
    auto *buttonBox = new QWidget(coupons);
    auto *buttonColumn = new QVBoxLayout(buttonBox);
    buttonColumn->setContentsMargins(0, 0, 0, 0);
    // Takes any spare height above the button, so in a taller box it sits at the bottom, level
    // with the inputs and not with their captions.
    buttonColumn->addStretch(1);
    buttonColumn->addWidget(m_createCoupon);
    form->addWidget(buttonBox);
    couponColumn->addLayout(form);
    m_couponsEmpty = new TextLabel(coupons);
    m_couponsEmpty->setObjectName(QStringLiteral("accountant_coupons_empty"));
    m_couponsEmpty->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(grey)));
    couponColumn->addWidget(m_couponsEmpty);
    m_couponChips = new QWidget(coupons);
    m_couponChips->setObjectName(QStringLiteral("accountant_coupon_chips"));
    // The layout installs itself on the widget. _rebuildCouponChips fetches it with layout() and
    // casts it to FlowLayout without a check, so the type must stay the same in both places.
    new FlowLayout(m_couponChips, 8, 8);
    couponColumn->addWidget(m_couponChips);
    outer->addWidget(coupons);

    QWidget *wallets = accentCard(view, QStringLiteral("accountant_wallet_card"), cyan);
    auto *walletColumn = new QVBoxLayout(wallets);
    walletColumn->setContentsMargins(20, 20, 20, 20);
    walletColumn->setSpacing(14);
    m_walletTitle = cardTitle(wallets);
    walletColumn->addWidget(m_walletTitle);
    auto *searchRow = new QHBoxLayout;
    searchRow->setSpacing(10);
    m_walletSearch = new TextField(wallets);
    m_walletSearch->setObjectName(QStringLiteral("accountant_wallet_search_field"));
    m_walletSearch->addAction(MaterialIcons::icon(u"search", AppColors::textMuted), QLineEdit::LeadingPosition);
    // Typing is only remembered. The data is loaded again on Return or on the button, so there is
    // no request for each letter.
    connect(m_walletSearch, &QLineEdit::textChanged, this, [this](const QString &text) { m_state.walletSearch = text; });
    connect(m_walletSearch, &QLineEdit::returnPressed, this, &AccountantWorkspaceView::_loadAllFinanceData);
    m_walletSearchButton = new QPushButton(wallets);
    m_walletSearchButton->setObjectName(QStringLiteral("accountant_wallet_search_btn"));
    m_walletSearchButton->setAutoDefault(false);
    m_walletSearchButton->setCursor(Qt::PointingHandCursor);
    AppTheme::setVariant(m_walletSearchButton, QStringLiteral("outlined"));
    connect(m_walletSearchButton, &QPushButton::clicked, this, &AccountantWorkspaceView::_loadAllFinanceData);
    searchRow->addWidget(m_walletSearch, 1);
    searchRow->addWidget(m_walletSearchButton);
    walletColumn->addLayout(searchRow);
    m_walletsEmpty = new TextLabel(wallets);
    m_walletsEmpty->setObjectName(QStringLiteral("accountant_wallets_empty"));
    m_walletsEmpty->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(grey)));
    walletColumn->addWidget(m_walletsEmpty);
    m_walletList = new RowListView(wallets);
    m_walletList->setObjectName(QStringLiteral("accountant_wallet_rows"));
    m_walletList->setSpacing(8);
    m_walletRows = new VectorListModel<UserWallet>(this);
    m_walletList->setModel(m_walletRows);
    m_walletList->setRowDelegate(
        [this](QWidget *parent) -> QWidget * {
            // The click is connected once, when the row widget is made; binding it to another
            // wallet later adds no second connection.
            auto *row = new WalletRow(parent);
            // The row's wallet is read when it acts: the row may show another one by then.
            connect(row, &WalletRow::adjustRequested, this, [this, row] {
                const int index = row->property("row").toInt();
                // The list may have become shorter since the row was last bound. With 3 rows left,
                // a stale index 3 is ignored instead of reading past the end.
                if (index >= 0 && index < m_walletRows->rowCount())
                    _openAdjustWalletDialog(m_walletRows->row(index));
            });
            return row;
        },
        [this](QWidget *row, const QModelIndex &index) {
            // Kept up to date at each bind, because the click handler above finds its wallet
            // through this number.
            row->setProperty("row", index.row());
            static_cast<WalletRow *>(row)->bind(m_walletRows->row(index.row()), lang::isArabic());
        });
    walletColumn->addWidget(m_walletList);
    outer->addWidget(wallets);
    return view;
}

// Brings titles, coupon chips and wallet rows in line with the state. Both lists are compared with
// what is shown before they are touched, so a refresh caused by something else leaves them alone.
void AccountantWorkspaceView::_applyWalletsAndCoupons(bool ar)
{
    m_couponTitle->setText(tabText(ar, u"Promo Coupons Manager", u"إدارة الكوبونات الترويجية"));
    const std::array<QString, 3> labels{tabText(ar, u"Code (e.g. VQ20)", u"الرمز (مثل: VQ20)"),
        tabText(ar, u"Discount %", u"نسبة الخصم %"), tabText(ar, u"Max Uses", u"الحد الأقصى للاستخدام")};
    for (std::size_t i = 0; i < labels.size(); ++i)
        m_couponLabels[i]->setText(labels[i]);
    setTextKeepingCursor(m_couponCode, m_state.couponCode);
    m_createCoupon->setText(buttonText(tabText(ar, u"Create Coupon", u"إنشاء كوبون")));
    // Off while a creation runs. Return in a coupon field does not go through the button, so
    // _createCoupon makes the same test itself.
    m_createCoupon->setEnabled(!m_state.couponCreation.isRunning());
    m_couponsEmpty->setText(tabText(ar, u"No active promo coupons.", u"لا توجد كوبونات ترويجية نشطة."));
    const std::vector<AccountantCoupon> &coupons = m_state.finance.value().coupons;
    m_couponsEmpty->setVisible(coupons.empty());
    m_couponChips->setVisible(!coupons.empty());
    // The language counts as a change because the delete buttons carry a translated accessible
    // name. With the same coupons and the same language the existing chips stay, and with them the
    // keyboard focus.
    if (coupons != m_shownCoupons || m_couponChipsArabic != ar)
        _rebuildCouponChips(ar);

    m_walletTitle->setText(tabText(ar, u"User Wallets & Audited Adjustments", u"محافظ المستخدمين والتعديلات الموثّقة"));
    m_walletSearch->setPlaceholderText(tabText(ar, u"Search user by name or email...", u"ابحث عن مستخدم بالاسم أو البريد الإلكتروني..."));
    m_walletSearchButton->setText(buttonText(tabText(ar, u"Search", u"بحث")));
    m_walletsEmpty->setText(tabText(ar, u"No wallets found.", u"لم يتم العثور على محافظ."));
    const std::vector<UserWallet> &wallets = m_state.finance.value().wallets;
    if (wallets != m_walletRows->rows())
        m_walletRows->setRows(wallets);
    m_walletsEmpty->setVisible(wallets.empty());
    m_walletList->setVisible(!wallets.empty());
}

void AccountantWorkspaceView::_rebuildCouponChips(bool ar)
{
    Q_UNUSED(ar);
    // The copy is taken first: it is what the next refresh compares against, and the loop below
    // builds from it.
    m_shownCoupons = m_state.finance.value().coupons;
    m_couponChipsArabic = ar;
    auto *flow = static_cast<FlowLayout *>(m_couponChips->layout());
    while (QLayoutItem *item = flow->takeAt(0)) {
        if (QWidget *chip = item->widget())
            chip->deleteLater();
        // takeAt hands the item over to the caller, and the item does not own its widget, so both
        // need their own deletion.
        delete item;
    }
    // A short list: the chips are made anew when it changes.
    for (const AccountantCoupon &coupon : m_shownCoupons) {
        // The id makes the object names unique and is repeated in the style selector: coupon 42
        // gets accountant_coupon_chip_42 in both places.
        const QString id = QString::number(coupon.id());
        auto *chip = new QWidget(m_couponChips);
        chip->setObjectName(QStringLiteral("accountant_coupon_chip_") + id);
        chip->setAttribute(Qt::WA_StyledBackground);
        chip->setStyleSheet(QStringLiteral("#accountant_coupon_chip_%1 { background: %2; border: 1px solid %3; border-radius: 14px; }")
                                .arg(id, AppColors::css(AppColors::dialogSurface), AppColors::css(AppColors::withOpacity(green, 0.4))));
        auto *row = new QHBoxLayout(chip);
        row->setContentsMargins(12, 5, 6, 5);
        row->setSpacing(6);
        auto *text = new TextLabel(chip);
        text->setObjectName(QStringLiteral("accountant_coupon_text_") + id);
        text->setTextFormat(Qt::PlainText);
        text->setText(couponChipText(coupon));
        text->setStyleSheet(QStringLiteral("color: %1; %2").arg(AppColors::css(AppColors::textPrimary), cssFont(AppTheme::current().labelFont(12, 600))));
        row->addWidget(text);
        // A coupon with an id of 0 or less is shown without a delete button, in step with the test
        // at the start of _deleteCoupon.
        if (coupon.id() > 0) {
            auto *remove = new QToolButton(chip);
            remove->setObjectName(QStringLiteral("accountant_coupon_delete_") + id);
            remove->setIcon(MaterialIcons::icon(u"close", red));
            remove->setAutoRaise(true);
            remove->setCursor(Qt::PointingHandCursor);
            remove->setAccessibleName(tabText(lang::isArabic(), u"Delete coupon", u"حذف الكوبون") + QLatin1Char(' ') + coupon.code());
            // The handler keeps the number and not the coupon, which is a reference into
            // m_shownCoupons and ends when that list is replaced.
            const qint64 couponId = coupon.id();
            connect(remove, &QToolButton::clicked, this, [this, couponId] { _deleteCoupon(couponId); });
            row->addWidget(remove);
        }
        flow->addWidget(chip);
        // A child added to a parent that is already visible stays hidden until it is shown.
        chip->show();
    }
}

// Reached from the button and from Return in any of the three fields. It reads the texts from the
// state, which textChanged keeps equal to the fields.
void AccountantWorkspaceView::_createCoupon()
{
    if (m_state.couponCreation.isRunning()) // one creation at a time: a double press creates it once
        return;
    const std::optional<CouponInput> input = couponInput(m_state.couponCode, m_state.couponPercent, m_state.couponMaxUses);
    if (!input) {
        _showNotice(tabText(lang::isArabic(), u"Enter a coupon code and discount between 1% and 100%.",
                        u"يرجى إدخال رمز الكوبون ونسبة خصم بين 1% و 100%."),
            true);
        return;
    }
    ApiService::AccountantCouponDraft draft{.code = input->code, .discountPercent = input->discountPercent, .maxUses = input->maxUses};
    // A copy for the notice, since the draft is moved into the request and gone by the time the
    // answer arrives.
    const QString code = input->code;
    trackAction(
        this, m_state.couponCreation,
        thenWhileAlive(this, m_api->createAccountantCoupon(std::move(draft)),
            [code](AccountantWorkspaceView *page, const Json &) {
                // Only the code is emptied. The percent and maximum uses stay, so a series of
                // similar coupons needs just a new code each time.
                page->m_state.couponCode.clear();
                page->m_couponCode->clear();
                page->_showNotice(lang::isArabic() ? QStringLiteral("تم إنشاء الكوبون الترويجي %1 بنجاح.").arg(code)
                                                   : QStringLiteral("Promo coupon %1 created.").arg(code));
                return page->_loadAllFinanceDataAwaited();
            }),
        [this](const Result<void> &created) {
            if (!created.ok())
                _showNotice(created.error(), true); // the fields keep their texts
        },
        [this] { _applyState(); });
}

// Each coupon has its own running state: a second press on the same chip is ignored, while another
// coupon can be deleted at the same time. The chip is not removed here; it goes when the reloaded
// list no longer contains the coupon.
void AccountantWorkspaceView::_deleteCoupon(qint64 couponId)
{
    // The id is tested first, so an unusable one does not reach the lookup and leaves no entry
    // behind.
    if (couponId <= 0 || m_state.couponDeletions[couponId].isRunning())
        return;
    trackAction(
        this, m_state.couponDeletions[couponId],
        thenWhileAlive(this, succeeded(m_api->deleteAccountantCoupon(couponId)),
            [](AccountantWorkspaceView *page, const bool &) { return page->_loadAllFinanceDataAwaited(); }),
        [this](const Result<void> &deleted) {
            if (!deleted.ok())
                _showNotice(deleted.error(), true); // silence would look like success
        },
        [this] { _applyState(); });
}

// The dialog hands over the finished adjustment through a callback, and the request starts there.
// A wallet without a usable user id opens no dialog.
void AccountantWorkspaceView::_openAdjustWalletDialog(const UserWallet &wallet)
{
    if (wallet.userId() <= 0)
        return;
    WalletAdjustDialog::ask(this, wallet, lang::isArabic(),
        whileAlive(this, [](AccountantWorkspaceView *page, const WalletAdjustDialog::Adjustment &adjustment) {
            ApiService::WalletAdjustment request{
                .userId = adjustment.userId, .type = adjustment.type, .amount = adjustment.amount, .reason = adjustment.reason};
            // Tracked by user id, so adjustments of different users do not share one running
            // state. The id is read from the adjustment, as the request is moved away in the next
            // argument.
            trackAction(
                page, page->m_state.walletAdjustments[adjustment.userId],
                thenWhileAlive(page, page->m_api->adjustAccountantWallet(std::move(request)),
                    [](AccountantWorkspaceView *self, const Json &answer) {
                        self->_showNotice(AccountantActionAnswer::fromJson(answer).message().value_or(
                            tabText(lang::isArabic(), u"Wallet adjusted.", u"تم تعديل رصيد المحفظة.")));
                        return self->_loadAllFinanceDataAwaited();
                    }),
                [page](const Result<void> &adjusted) {
                    if (!adjusted.ok())
                        page->_showNotice(adjusted.error(), true);
                },
                [page] { page->_applyState(); });
        }));
}

// ----- Change log ------------------------------------------------------------------------------

QWidget *AccountantWorkspaceView::_buildChangeLogTab()
{
    // A key's position in this list is the chip number passed to changeLogChipLabel, so keys and
    // labels must keep the same order.
    std::vector<QString> chipKeys;
    for (int i = 0; i < changeLogChipCount; ++i)
        chipKeys.push_back(changeLogChipKey(i));
    ActivityLogPanel::Config config{
        .key = QStringLiteral("accountant_change_log_panel"),
        .keyPrefix = QStringLiteral("accountant_log"),
        .accent = green,
        .chipSize = 11.5,
        .chipKeys = std::move(chipKeys),
        .chipLabel = [](int chip, bool isAr) { return changeLogChipLabel(chip, isAr); },
        .look =
            [](const ActivityLogEntry &entry, bool isAr) {
                // Label and colour both come from the entry's action. An entry without an actor
                // role is labelled as "staff".
                return ActivityLogRow::Look{changeLogActionLabel(entry.action(), isAr), changeLogActionColor(entry.action()),
                    auditortexts::roleLabel(entry.actorRole().value_or(QStringLiteral("staff")), isAr)};
            },
        .hint = [](bool isAr) {
            return tabText(isAr, u"Search by staff name, user, coupon, or summary...", u"ابحث باسم الموظف أو المستخدم أو الكوبون أو الملخص...");
        },
        .emptyText =
            [](bool isAr) {
                return tabText(isAr,
                    u"No accounting movements recorded yet. Every payout decision, tax change, wallet adjustment, coupon edit, and CSV export is logged automatically with who made it.",
                    u"لا توجد حركات محاسبية مسجلة بعد. يتم توثيق كل قرار صرف أو تعديل ضريبي أو تعديل محفظة أو كوبون أو تصدير CSV تلقائياً مع هوية المنفّذ.");
            },
    };
    m_changeLog = new ActivityLogPanel(std::move(config), this);
    connect(m_changeLog, &ActivityLogPanel::actionChosen, this, [this](const QString &action) {
        m_state.logAction = action; // the selected chip too: all six load again
        _loadAllFinanceData();
    });
    // The text is stored while typing and used for a load when the search is submitted, as with
    // the wallet search. Choosing a chip, by contrast, loads at once.
    connect(m_changeLog, &ActivityLogPanel::searchEdited, this, [this](const QString &text) { m_state.logSearch = text; });
    connect(m_changeLog, &ActivityLogPanel::searchSubmitted, this, &AccountantWorkspaceView::_loadAllFinanceData);
    // The panel itself is the tab's widget; there is no surrounding card as in the other two.
    return m_changeLog;
}
