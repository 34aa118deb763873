#pragma once

#include <QPushButton>

// The wallet pill: a rounded pill with a wallet glyph and the balance. The command bar shows
// "<wallet> · $12.50" (or "$12.50" when short); the narrow app bar "$12.50". For screen readers it
// is a button labelled with the wallet's name and the amount.
class WalletPill : public QPushButton {
    Q_OBJECT
public:
    WalletPill(const QString &key, QWidget *parent = nullptr);

    // `text` is what the pill shows, `accessibleLabel` what screen readers read.
    void setPill(const QString &text, const QString &accessibleLabel);
};
