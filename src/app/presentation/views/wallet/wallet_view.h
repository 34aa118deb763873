#pragma once
// WalletView: the signed-in user's wallet: the balance, how the wallet is funded, a payout request
// for instructors and staff, the referral link with the commission of each referral tier, and the
// transaction ledger with an All / Inflow / Outflow filter.
//
// Starts with the balance and referral code of the user record it is given and loads the wallet at
// once. Loads again on the sync button, after a payout request, and when it is handed a user whose
// id or token differs (compared as text); a user with another id first shows that user's own record
// (balance, code, no rows), never the previous user's ledger. A failed load keeps what is shown and
// names the failure in a banner. The filter survives reloads.
//
// A page of the page pattern (presentation/pages/page_task.h).

#include "presentation/pages/loadable.h"
#include "presentation/pages/page_context.h"
#include "presentation/views/wallet/wallet_ledger.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class ApiService;
class ElidingLabel;
class InlineBanner;
class LedgerSkeletonList;
class LongListView;
template <class T>
class RecordListModel;
class QBoxLayout;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class TagLabel;
class TextLabel;
class WalletPayoutDialog;

struct WalletViewState {
    double balance = 0.0;
    QString referralCode;
    QString ledgerFilter = walletledger::all;
    SharedList<WalletLedgerRow> transactions = emptyList<WalletLedgerRow>();
    // The last wallet read: loading, or its failure (the shown values stay).
    Loadable<WalletSnapshot> wallet;
    // The notice of a payout request, shown when the reload after it ends.
    std::optional<QString> pendingNotice;

    bool isLoading() const { return wallet.isLoading(); }
    std::optional<QString> errorMessage() const
    {
        return wallet.isFailed() ? std::optional<QString>(wallet.error()) : std::nullopt;
    }
};

class WalletView : public QWidget {
    Q_OBJECT
public:
    // The page is narrow below this width (smaller type and padding, tier cards stacked).
    static constexpr int narrowBelow = 750;

    explicit WalletView(PageContext context, QWidget *parent = nullptr);
    ~WalletView() override;

    void setContext(PageContext context);
    const WalletViewState &state() const { return m_state; }
    bool isNarrow() const { return width() < narrowBelow; }

    // The rows the filter keeps, and the commission of a referral tier (1 to 3).
    std::vector<WalletLedgerRow> filteredTransactions() const;
    double tierSum(int tier) const;
    QString referralLink() const;

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void _build();
    QWidget *_buildHeader();
    QWidget *_buildBalanceCard();
    QWidget *_buildReferralMatrix();
    QWidget *_buildTierCardBox(int tier);
    QWidget *_buildTransactionLedger();
    QPushButton *_buildFilterPill(const QString &filter);
    void _applyState();
    void _applyLedgerRows();
    void _applyWidth();

    void _loadWallet();
    void _resetToUserRecord();
    void _copyReferralLink();
    void _showFundingInfoDialog();
    void _showWithdrawDialog();

    PageContext m_context;
    std::shared_ptr<ApiService> m_api;
    WalletViewState m_state;
    QPointer<WalletPayoutDialog> m_payoutDialog;

    // What the ledger shows now (the filtered rows of which list, in which language), and the tier
    // sums of the list they were summed for.
    SharedList<WalletLedgerRow> m_filtered;
    const std::vector<WalletLedgerRow> *m_filteredOf = nullptr;
    QString m_filteredBy;
    std::optional<bool> m_shownArabic;
    const std::vector<WalletLedgerRow> *m_summedOf = nullptr;
    double m_tierSums[3] = {};
    std::optional<bool> m_shownNarrow;

    QVBoxLayout *m_column = nullptr;
    TextLabel *m_badge = nullptr;
    TextLabel *m_title = nullptr;
    TextLabel *m_subtitle = nullptr;
    QPushButton *m_sync = nullptr;
    InlineBanner *m_error = nullptr;

    ElidingLabel *m_liveBalance = nullptr;
    TagLabel *m_status = nullptr;
    TextLabel *m_balance = nullptr;
    QPushButton *m_policy = nullptr;
    QPushButton *m_payout = nullptr;

    TextLabel *m_referralTitle = nullptr;
    TextLabel *m_referralCode = nullptr;
    ElidingLabel *m_referralLink = nullptr;
    QToolButton *m_copy = nullptr;
    QBoxLayout *m_tiers = nullptr;
    TextLabel *m_tierLabels[3] = {};
    TextLabel *m_tierAmounts[3] = {};

    TextLabel *m_ledgerTitle = nullptr;
    QPushButton *m_pills[3] = {};
    LedgerSkeletonList *m_skeleton = nullptr;
    RecordListModel<WalletLedgerRow> *m_ledgerModel = nullptr;
    LongListView *m_rows = nullptr;
    TextLabel *m_empty = nullptr;
};
