#include "presentation/views/wallet/wallet_view.h"

#include "core/localization/language.h"
#include "data/services/api_service.h"
#include "presentation/pages/page_task.h"

namespace {

// Id and token, compared as text (none for no user).
std::pair<QString, QString> identity(const PageContext &context)
{
    return context.user ? std::pair(context.user->id(), context.user->token()) : std::pair(QString(), QString());
}

} // namespace

WalletView::WalletView(PageContext context, QWidget *parent)
    : StandInPage(QStringLiteral("wallet_view"), QStringLiteral("section_wallet"), parent),
      m_context(std::move(context)), m_api(m_context.makeClient())
{
    addAction(QStringLiteral("stand_in_sync_wallet"), QStringLiteral("Sync Balance"), QStringLiteral("مزامنة الرصيد"),
        [this] { _loadWallet(); });
    setRetry([this] { _loadWallet(); });
    _loadWallet();
}

void WalletView::setContext(PageContext context)
{
    const bool reload = identity(m_context) != identity(context);
    const bool newUserObject = m_context.user != context.user;
    m_context = std::move(context);
    if (newUserObject)
        m_api = m_context.makeClient();
    if (reload)
        _loadWallet();
    else
        _applyState();
}

void WalletView::_loadWallet()
{
    track(this, m_state.wallet, m_api->getWallet(), [this] { _applyState(); });
}

void WalletView::_applyState()
{
    StandInRows rows;
    if (m_context.user) {
        rows.line(lang::pick(QStringLiteral("Balance: %1"), QStringLiteral("الرصيد: %1"))
                      .arg(m_context.user->walletBalance(), 0, 'f', 2));
        rows.line(lang::pick(QStringLiteral("Referral code: %1"), QStringLiteral("رمز الإحالة: %1"))
                      .arg(m_context.user->referralCode()));
    }
    rows.add(lang::pick(QStringLiteral("Wallet"), QStringLiteral("المحفظة")), m_state.wallet,
        [](StandInRows &out, const Json &wallet) { out.lines(wallet); });
    showRows(rows);
}
