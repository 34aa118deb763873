#pragma once
// WalletFundingDialog: explains how the wallet is funded (no self-deposits; card checkout per
// course, referral commissions and verified credits). One button closes it. It keeps the language
// it was opened in and is deleted when it closes.

#include "presentation/widgets/dialog_frame.h"

class WalletFundingDialog : public DialogFrame {
    Q_OBJECT
public:
    explicit WalletFundingDialog(QWidget *parent = nullptr);
    // Opens the dialog over the window of `over` (window-modal, deleted when it closes).
    static WalletFundingDialog *openOver(QWidget *over);
};
