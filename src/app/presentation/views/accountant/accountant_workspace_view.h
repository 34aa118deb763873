#pragma once
// AccountantWorkspaceView: the accountant's page. Five tabs, chosen by the navigation (the
// context's tab, clamped to 0..4): the finance overview and ledger (0), the payout requests (1),
// the tax settings (2), the wallets and coupons (3) and the change log (4). A new tab switches
// without loading anything.
//
// One load reads all six data sets at once (summary with the tax configuration, ledger, payouts,
// wallets, coupons, change log): when it starts and on Refresh, a period chip, the filters and
// after every successful action. It takes all or nothing: any failure (a refusal, a list entry or
// summary that is not an object) shows the first failing request's text in the banner until the
// next load starts and keeps every data set and the tax form; a success takes all of them, and
// fills the tax form only from a "tax_config" with members. Overlapping loads: the newest load's
// answer is shown, an older one arriving later is dropped.
//
// Export CSV copies the server's report of the period (at the press) to the clipboard unchanged
// and counts its rows; a failure leaves the clipboard as it was. A payout change disables only
// its own card until its reload ended; a refusal shows a red notice and reloads nothing.
//
// A page of the page pattern (presentation/pages/page_task.h). Ledger rows and payout cards are
// built only while on screen (RowListView over VectorListModel).

#include "data/models/accountant_finance.h"
#include "presentation/views/accountant/accountant_tax_form.h"
#include "presentation/pages/loadable.h"
#include "presentation/pages/page_context.h"
#include "presentation/pages/refreshable.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class ActivityLogPanel;
class ApiService;
class KpiCard;
class LedgerRow;
class PayoutCard;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class RowListView;
class TagLabel;
class TextLabel;
class WalletRow;
template <typename T>
class VectorListModel;

struct AccountantWorkspaceViewState {
    enum Tab { OverviewTab = 0, PayoutsTab = 1, TaxesTab = 2, WalletsTab = 3, ChangeLogTab = 4 };

    int tab = OverviewTab;
    QString period = QStringLiteral("all");
    QString logAction = QStringLiteral("all");
    Refreshable<AccountantFinance> finance; // loading, the last load's error, the data sets
    bool financeTaken = false;              // a load of this page has succeeded
    ActionState exporting;
    std::map<qint64, ActionState> payoutChanges; // by payout id
    ActionState taxSave;
    ActionState couponCreation;
    std::map<qint64, ActionState> couponDeletions;     // by coupon id
    std::map<qint64, ActionState> walletAdjustments;   // by user id
    AccountantTaxForm taxForm;
    QString ledgerSearch;
    QString walletSearch;
    QString logSearch;
    QString couponCode;
    QString couponPercent = QStringLiteral("15");
    QString couponMaxUses = QStringLiteral("100");

    static int clampTab(int tab);
    bool isLoading() const { return finance.isLoading(); }
    bool isExporting() const { return exporting.isRunning(); }
    bool isSavingTax() const { return taxSave.isRunning(); }
    // The tax form is saved only once a load of this page has brought the stored settings.
    bool canSaveTax() const { return financeTaken && !taxSave.isRunning(); }
    bool isPayoutBusy(qint64 payoutId) const;
};

class AccountantWorkspaceView : public QWidget {
    Q_OBJECT
public:
    static constexpr int narrowBelow = 600;

    explicit AccountantWorkspaceView(PageContext context, QWidget *parent = nullptr);
    ~AccountantWorkspaceView() override;

    // Follows a new tab from the navigation without loading; keeps the new user for later requests.
    void setContext(PageContext context);
    const AccountantWorkspaceViewState &state() const { return m_state; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void _build();
    QWidget *_buildHeader();
    QWidget *_buildOverviewAndLedgerTab();
    QWidget *_buildPayoutsTab();
    QWidget *_buildTaxesTab();
    QWidget *_buildWalletsAndCouponsTab();
    QWidget *_buildChangeLogTab();
    void _applyState();
    void _applyOverview(bool isAr);
    void _applyPayouts(bool isAr);
    void _applyTaxes(bool isAr);
    void _applyWalletsAndCoupons(bool isAr);
    void _rebuildCouponChips(bool isAr);
    void _applyWidth();
    void _bindPayoutCard(PayoutCard *card, int row);

    void _loadAllFinanceData();
    QCoro::Task<bool> _loadAllFinanceDataAwaited();
    void _choosePeriod(const QString &period);
    void _exportCsv();
    void _updatePayout(qint64 payoutId, const QString &status);
    void _saveTaxSettings();
    void _createCoupon();
    void _deleteCoupon(qint64 couponId);
    void _openAdjustWalletDialog(const UserWallet &wallet);
    void _showNotice(const QString &text, bool isError = false);

    PageContext m_context;
    std::shared_ptr<ApiService> m_api;
    AccountantWorkspaceViewState m_state;
    std::optional<bool> m_appliedNarrow;

    QScrollArea *m_scroll = nullptr;
    QBoxLayout *m_column = nullptr;
    QBoxLayout *m_headRow = nullptr;
    TagLabel *m_badge = nullptr;
    TextLabel *m_title = nullptr;
    QPushButton *m_export = nullptr;
    QPushButton *m_refresh = nullptr;
    TextLabel *m_banner = nullptr;
    QStackedWidget *m_tabs = nullptr;

    // Overview and ledger
    std::vector<QPushButton *> m_periodChips;
    std::vector<KpiCard *> m_kpis;
    QLineEdit *m_ledgerSearch = nullptr;
    QPushButton *m_ledgerFilter = nullptr;
    QStackedWidget *m_ledgerBody = nullptr; // spinner, empty text, rows
    TextLabel *m_ledgerEmpty = nullptr;
    RowListView *m_ledgerList = nullptr;
    VectorListModel<LedgerEntry> *m_ledgerRows = nullptr;

    // Payouts
    QStackedWidget *m_payoutBody = nullptr; // empty text, cards
    TextLabel *m_payoutsEmpty = nullptr;
    RowListView *m_payoutList = nullptr;
    VectorListModel<PayoutRequest> *m_payoutRows = nullptr;

    // Taxes
    QCheckBox *m_taxEnabled = nullptr;
    TextLabel *m_taxSubtitle = nullptr;
    std::vector<TextLabel *> m_taxLabels; // name, rate, mode, legal name, number
    QLineEdit *m_taxName = nullptr;
    QLineEdit *m_taxRate = nullptr;
    QComboBox *m_taxMode = nullptr;
    QLineEdit *m_legalName = nullptr;
    QLineEdit *m_taxNumber = nullptr;
    TextLabel *m_previewCaption = nullptr;
    TextLabel *m_taxPreview = nullptr;
    QPushButton *m_saveTax = nullptr;

    // Wallets and coupons
    TextLabel *m_couponTitle = nullptr;
    std::vector<TextLabel *> m_couponLabels; // code, discount, max uses
    QLineEdit *m_couponCode = nullptr;
    QLineEdit *m_couponPercent = nullptr;
    QLineEdit *m_couponMaxUses = nullptr;
    QPushButton *m_createCoupon = nullptr;
    TextLabel *m_couponsEmpty = nullptr;
    QWidget *m_couponChips = nullptr;
    std::vector<AccountantCoupon> m_shownCoupons;
    std::optional<bool> m_couponChipsArabic;
    TextLabel *m_walletTitle = nullptr;
    QLineEdit *m_walletSearch = nullptr;
    QPushButton *m_walletSearchButton = nullptr;
    TextLabel *m_walletsEmpty = nullptr;
    RowListView *m_walletList = nullptr;
    VectorListModel<UserWallet> *m_walletRows = nullptr;

    // Change log
    ActivityLogPanel *m_changeLog = nullptr;
};
