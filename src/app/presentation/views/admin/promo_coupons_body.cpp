/*
 * Puts a form for a new coupon above the list of existing ones. Edits, the create press and delete
 * presses leave as signals, and their outcome comes back through setView, which refreshes the row
 * model, the fields and the button together. The texts are kept apart in _applyTexts so that a
 * language change can redo them without touching the fields' contents.
 */
#include "presentation/views/admin/promo_coupons_body.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "presentation/views/admin/promo_coupon_row.h"
#include "presentation/widgets/admin_filled_button.h"
#include "presentation/widgets/busy_button.h"
#include "presentation/widgets/admin_field_row.h"
#include "presentation/widgets/admin_input.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/long_list_view.h"
#include "presentation/widgets/text_label.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

PromoCouponsBody::PromoCouponsBody(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"admin_promo_coupons_section"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto *fields = new AdminFieldRow({}, this);
    m_code = new AdminInput(u"admin_coupon_code_input"_s, 1, fields);
    m_percent = new AdminInput(u"admin_coupon_percent_input"_s, 1, fields);
    m_maxUses = new AdminInput(u"admin_coupon_max_uses_input"_s, 1, fields);
    for (AdminInput *input : {m_code, m_percent, m_maxUses})
        fields->addField(input);
    column->addWidget(fields);
    // textEdited fires for the user's changes but not for setText, so a text that setView writes
    // into a field is not reported back as an edit.
    connect(m_code->lineEdit(), &QLineEdit::textEdited, this, &PromoCouponsBody::codeEdited);
    connect(m_percent->lineEdit(), &QLineEdit::textEdited, this, &PromoCouponsBody::percentEdited);
    connect(m_maxUses->lineEdit(), &QLineEdit::textEdited, this, &PromoCouponsBody::maxUsesEdited);

    m_create = adminFilledButton(u"admin_create_coupon_btn"_s, AppColors::argb(0xFF00D2FF), AppColors::argb(0xFF050608),
        u"add_circle"_s, this);
    connect(m_create, &QPushButton::clicked, this, &PromoCouponsBody::createRequested);
    for (AdminInput *input : {m_code, m_percent, m_maxUses}) {
        // Goes through click(), so Enter takes the same path as a press. While a creation runs the
        // button is disabled and Enter does nothing, which prevents a second request.
        connect(input->lineEdit(), &QLineEdit::returnPressed, this, [this] {
            if (m_create->isEnabled())
                m_create->click();
        });
    }
    column->addWidget(m_create, 0, Qt::AlignLeading);

    m_empty = new TextLabel(this);
    m_empty->setObjectName(u"admin_coupons_empty"_s);
    m_empty->setWordWrap(true);
    column->addWidget(m_empty);
    m_list = new LongListView(this);
    m_list->setObjectName(u"admin_coupons_list"_s);
    // Rows know nothing of this class: each gets a callback that turns its coupon id into
    // deleteRequested.
    m_list->setRowFactory([this](QWidget *parent) {
        return new PromoCouponRow([this](qint64 id) { emit deleteRequested(id); }, parent);
    });
    m_list->setSpacing(8);
    m_list->setUniformRowHeights(true);
    m_list->setModel(&m_rows);
    column->addWidget(m_list);

    _applyTexts();
    // Applies the default view, whose list is null, so the card starts with the empty text showing
    // and the list hidden even before the owner supplies anything.
    setView(m_view);
}

void PromoCouponsBody::setView(const PromoCouponsView &view)
{
    // Records are handed over only when the list differs from the one the model holds, so a view
    // that changes just a field's text leaves the rows alone. A null list is passed on in any
    // case.
    if (view.coupons != m_rows.records() || !view.coupons)
        m_rows.setRecords(view.coupons);
    // Stored before _applyTexts runs below, because the label of the create button is read from
    // m_view.
    m_view = view;
    for (auto [input, text] : {std::pair{m_code, view.code}, {m_percent, view.percent}, {m_maxUses, view.maxUses}}) {
        // Writing the same text again would send the cursor of a QLineEdit to the end. With the
        // check, someone typing in the middle of a code keeps their place when the owner echoes
        // the text back.
        if (input->text() != text)
            input->setText(text);
    }
    m_create->setEnabled(!view.creating);
    _applyTexts();
    // A null list and an empty one count alike, and exactly one of the empty text and the list is
    // visible.
    const bool empty = !view.coupons || view.coupons->empty();
    m_empty->setVisible(empty);
    m_list->setVisible(!empty);
}

void PromoCouponsBody::_applyTexts()
{
    m_code->setLabel(lang::pick(u"Promo Code (e.g. VQ2026)"_s, u"رمز الخصم (مثال VQ2026)"_s));
    m_percent->setLabel(lang::pick(u"Discount % (1-100)"_s, u"نسبة الخصم % (1-100)"_s));
    m_maxUses->setLabel(lang::pick(u"Max Uses"_s, u"الحد الأقصى للاستخدام"_s));
    m_create->setLabel(m_view.creating ? lang::pick(u"Creating..."_s, u"جارٍ الإنشاء..."_s)
                                      : lang::pick(u"Create Promo Coupon"_s, u"إنشاء كوبون خصم"_s));
    m_empty->setStyleSheet(u"color: %1; %2"_s.arg(
        AppColors::css(AppColors::argb(0xFF94A3B8)), cssFont(AppTheme::current().bodyFont(12.5))));
    m_empty->setText(lang::pick(u"No active promo coupons loaded."_s, u"لا توجد كوبونات خصم نشطة حالياً."_s));
}

void PromoCouponsBody::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        _applyTexts();
        // Rows take their words while being bound, so those already shown must be bound again to
        // change language.
        m_list->rebindRows();
    }
}
