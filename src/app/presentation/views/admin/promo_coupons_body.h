#pragma once
// The body of the economy panel's fourth card (key "admin_promo_coupons_section"): the row of
// three fields "Promo Code (e.g. VQ2026)", "Discount % (1-100)" and "Max Uses" (stacked while the
// window is under 700 wide; keys "admin_coupon_code_input", "admin_coupon_percent_input",
// "admin_coupon_max_uses_input"), "Create Promo Coupon" ("admin_create_coupon_btn", "Creating..."
// and waiting while a creation runs), then the coupons as a long list or the empty text
// ("admin_coupons_empty"). Enter in a field presses the create button.
//
// It shows what it is given (setView) and reports what the administrator does.

#include "data/models/admin_promo_coupon.h"
#include "data/models/shared_list.h"
#include "presentation/widgets/record_list_model.h"

#include <QString>
#include <QWidget>

class AdminInput;
class LongListView;
class BusyButton;
class TextLabel;

struct PromoCouponsView {
    SharedList<AdminPromoCoupon> coupons{};
    QString code;
    QString percent;
    QString maxUses;
    bool creating = false;
};

class PromoCouponsBody : public QWidget {
    Q_OBJECT
public:
    explicit PromoCouponsBody(QWidget *parent = nullptr);

    void setView(const PromoCouponsView &view);

signals:
    void codeEdited(const QString &text);
    void percentEdited(const QString &text);
    void maxUsesEdited(const QString &text);
    void createRequested();
    void deleteRequested(qint64 id);

protected:
    void changeEvent(QEvent *event) override;

private:
    void _applyTexts();

    PromoCouponsView m_view;
    AdminInput *m_code = nullptr;
    AdminInput *m_percent = nullptr;
    AdminInput *m_maxUses = nullptr;
    BusyButton *m_create = nullptr;
    TextLabel *m_empty = nullptr;
    LongListView *m_list = nullptr;
    RecordListModel<AdminPromoCoupon> m_rows;
};
