#include "presentation/views/accountant/accountant_workspace_view.h"

#include "core/localization/language.h"
#include "data/models/json_read.h"
#include "data/services/api_service_finance.h"
#include "presentation/pages/page_task.h"

#include <algorithm>
#include <exception>

namespace {

const char *const accountantTabKeys[] = {"section_accountant_overview", "section_accountant_payouts",
    "section_accountant_taxes", "section_accountant_wallets", "section_accountant_log"};

Json listJson(const std::vector<Json> &items)
{
    Json list = Json::array();
    for (const Json &item : items)
        list.push_back(item);
    return list;
}

// The summary and the lists, requested at once; the load fails with the first failure once all
// have answered.
QCoro::Task<Json> loadFinance(std::shared_ptr<ApiService> api)
{
    std::exception_ptr failure;
    auto summary = settled(api->getAccountantSummary(QStringLiteral("all")), &failure);
    auto payouts = settled(api->getAccountantPayouts(), &failure);
    auto wallets = settled(api->getAccountantWallets(QString()), &failure);
    auto coupons = settled(api->getAccountantCoupons(), &failure);
    Json finance = Json::object();
    if (std::optional<Json> value = co_await std::move(summary))
        finance["summary"] = std::move(*value);
    if (std::optional<std::vector<Json>> list = co_await std::move(payouts))
        finance["payouts"] = listJson(*list);
    if (std::optional<std::vector<Json>> list = co_await std::move(wallets))
        finance["wallets"] = listJson(*list);
    if (std::optional<std::vector<Json>> list = co_await std::move(coupons))
        finance["coupons"] = listJson(*list);
    if (failure)
        std::rethrow_exception(failure);
    co_return finance;
}

} // namespace

AccountantWorkspaceView::AccountantWorkspaceView(PageContext context, QWidget *parent)
    : StandInPage(QStringLiteral("accountant_workspace_view"), QStringLiteral("section_accountant_overview"), parent),
      m_context(std::move(context)), m_api(m_context.makeClient())
{
    m_state.tab = std::clamp(m_context.tab, 0, 4);
    addAction(QStringLiteral("stand_in_refresh"), QStringLiteral("Refresh"), QStringLiteral("تحديث"),
        [this] { _loadAllFinanceData(); });
    setRetry([this] { _loadAllFinanceData(); });
    _loadAllFinanceData();
}

void AccountantWorkspaceView::setContext(PageContext context)
{
    const PageContext::Changes changed = m_context.changesTo(context);
    m_context = std::move(context);
    if (changed.user)
        m_api = m_context.makeClient();
    m_state.tab = std::clamp(m_context.tab, 0, 4);
    _applyState();
}

void AccountantWorkspaceView::_loadAllFinanceData()
{
    track(this, m_state.finance, loadFinance(m_api), [this] { _applyState(); });
}

void AccountantWorkspaceView::_applyState()
{
    setTabLine(m_state.tab, QString::fromLatin1(accountantTabKeys[m_state.tab]));
    StandInRows rows;
    rows.add(lang::pick(QStringLiteral("Finance"), QStringLiteral("المالية")), m_state.finance,
        [](StandInRows &out, const Json &finance) { out.lines(finance); });
    showRows(rows);
}
