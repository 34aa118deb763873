#include "presentation/views/profile/account_view.h"

#include "core/localization/language.h"

AccountView::AccountView(PageContext context, QWidget *parent)
    : StandInPage(QStringLiteral("account_view"), QStringLiteral("section_account_page"), parent),
      m_context(std::move(context))
{
    addAction(QStringLiteral("stand_in_sign_out"), QStringLiteral("Sign Out"), QStringLiteral("تسجيل الخروج"), [this] {
        if (m_context.signOut)
            m_context.signOut();
    });
    _applyState();
}

void AccountView::setContext(PageContext context)
{
    m_context = std::move(context);
    _applyState();
}

void AccountView::_applyState()
{
    StandInRows rows;
    if (const auto &user = m_context.user) {
        rows.line(user->name());
        rows.line(user->email());
        rows.line(user->studentNumber());
        rows.line(lang::pick(QStringLiteral("Role: %1"), QStringLiteral("الدور: %1")).arg(user->role()));
    }
    showRows(rows);
}
