/*
 * Shows one coupon as a line of text with a delete button that reports the coupon's id through a
 * callback. The widgets are made once, and bind fills them from a model index, possibly again and
 * again for different coupons. The click handler therefore reads the id that the latest bind
 * stored instead of capturing one. The row removes nothing itself.
 */
#include "presentation/views/admin/promo_coupon_row.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "data/models/admin_promo_coupon.h"
#include "presentation/views/admin/referral_tree_rules.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/record_list_model.h"
#include "presentation/widgets/text_label.h"

#include <QHBoxLayout>
#include <QToolButton>

using namespace Qt::StringLiterals;

PromoCouponRow::PromoCouponRow(std::function<void(qint64)> remove, QWidget *parent)
    : LongListRow(parent), m_remove(std::move(remove))
{
    setObjectName(u"promo_coupon_row"_s);
    setAttribute(Qt::WA_StyledBackground);
    // Matches by class name, which Q_OBJECT makes available to style sheets, so the look does not
    // depend on the object name.
    setStyleSheet(u"PromoCouponRow { background: %1; border: 1px solid %2; border-radius: 8px; }"_s.arg(
        AppColors::css(AppColors::argb(0xFF090B10)), AppColors::css(AppColors::withOpacity(AppColors::white, 0.12))));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 8, 8);
    row->setSpacing(10);
    m_text = new TextLabel(this);
    m_text->setWordWrap(true);
    m_delete = new QToolButton(this);
    m_delete->setIcon(MaterialIcons::icon(u"delete", AppColors::argb(0xFFFF4D6D)));
    m_delete->setIconSize(QSize(20, 20));
    m_delete->setAutoRaise(true);
    m_delete->setCursor(Qt::PointingHandCursor);
    // An empty callback is allowed; a press then does nothing.
    connect(m_delete, &QToolButton::clicked, this, [this] {
        if (m_remove)
            m_remove(m_id);
    });
    row->addWidget(m_text, 1);
    row->addWidget(m_delete, 0, Qt::AlignVCenter);
}

// The index must belong to a model of AdminPromoCoupon records, the type recordAt is asked for
// here.
void PromoCouponRow::bind(const QModelIndex &index)
{
    const AdminPromoCoupon &coupon = recordAt<AdminPromoCoupon>(index);
    m_id = coupon.id();
    setKey(this, u"admin_coupon_row_"_s + coupon.code());
    setKey(m_text, u"admin_coupon_row_"_s + coupon.code() + u"_text"_s);
    m_text->setStyleSheet(u"color: %1; font-family: monospace; font-size: 12px;"_s.arg(AppColors::css(AppColors::white)));
    m_text->setText(referraltree::couponRowText(coupon));
    // A coupon without a usable id cannot be addressed: it has no delete button.
    m_delete->setVisible(coupon.isAddressable());
    if (coupon.isAddressable())
        setKey(m_delete, u"admin_coupon_delete_"_s + coupon.code());
    // Picked on each bind, so the row follows a language change only when it is bound again;
    // PromoCouponsBody does that through rebindRows. The tooltip is escaped because Qt may read
    // tooltip text as rich text, while the accessible name is plain and takes the words as they
    // are.
    const QString tip = lang::pick(u"Delete coupon"_s, u"حذف الكوبون"_s);
    m_delete->setToolTip(tip.toHtmlEscaped());
    m_delete->setAccessibleName(tip);
}
