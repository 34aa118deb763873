#pragma once
// AccountView (stand-in): the account page of the signed-in user. Its sign-out action calls
// signOut and nothing else; the gate signs out.

#include "presentation/pages/page_context.h"
#include "presentation/pages/stand_in_page.h"

class AccountView : public StandInPage {
    Q_OBJECT
public:
    explicit AccountView(PageContext context, QWidget *parent = nullptr);
    void setContext(PageContext context);

private:
    void _applyState() override;

    PageContext m_context;
};
