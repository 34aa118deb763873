#pragma once
// WalletRow: one user's wallet in the accountant's wallet list. "<name> (<role label>)" over the
// e-mail, then the green balance and "Adjust" at the row's end from 520 wide, under the texts on a
// narrower row. "Adjust" is disabled for a wallet without a usable user id.

#include <QWidget>

class QBoxLayout;
class QPushButton;
class TextLabel;
class UserWallet;

class WalletRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int narrowBelow = 520;

    explicit WalletRow(QWidget *parent = nullptr);
    void bind(const UserWallet &wallet, bool isAr);

signals:
    void adjustRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QBoxLayout *m_layout = nullptr;
    TextLabel *m_title = nullptr;
    TextLabel *m_email = nullptr;
    TextLabel *m_balance = nullptr;
    QPushButton *m_adjust = nullptr;
};
