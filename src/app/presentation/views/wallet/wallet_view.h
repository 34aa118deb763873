#pragma once
// WalletView (stand-in): the signed-in user's wallet. Shows the user record's balance and
// referral code and loads the wallet when it starts; handed a user whose id or token differs, it
// loads the wallet again.

#include "data/models/json_read.h"
#include "presentation/pages/page_context.h"
#include "presentation/pages/stand_in_page.h"

#include <memory>

struct WalletViewState {
    Loadable<Json> wallet;
};

class WalletView : public StandInPage {
    Q_OBJECT
public:
    explicit WalletView(PageContext context, QWidget *parent = nullptr);
    void setContext(PageContext context);
    const WalletViewState &state() const { return m_state; }

private:
    void _loadWallet();
    void _applyState() override;

    PageContext m_context;
    std::shared_ptr<ApiService> m_api;
    WalletViewState m_state;
};
