#pragma once
// One promo coupon in the coupon card's list: "{code} • {percent}% OFF • Used {used}/{max}" and,
// for a coupon with a usable id, the delete button (tooltip "Delete coupon").
//
// Keys, with <code> the coupon's code as sent: the row "admin_coupon_row_<code>", its text
// "admin_coupon_row_<code>_text", the button "admin_coupon_delete_<code>".

#include "presentation/widgets/long_list_row.h"

#include <QtGlobal>

#include <functional>

class QToolButton;
class TextLabel;

class PromoCouponRow : public LongListRow {
    Q_OBJECT
public:
    explicit PromoCouponRow(std::function<void(qint64)> remove, QWidget *parent = nullptr);

    void bind(const QModelIndex &index) override;

private:
    std::function<void(qint64)> m_remove;
    qint64 m_id = 0;
    TextLabel *m_text = nullptr;
    QToolButton *m_delete = nullptr;
};
