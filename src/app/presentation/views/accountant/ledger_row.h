#pragma once
// LedgerRow: one sale of the accountant's ledger. The title "<course> — <student>", the
// reference line in a small monospaced face and the amounts in green monospace: at the row's end
// on a wide row, below the texts on a narrow one.

#include <QWidget>

class LedgerEntry;
class QBoxLayout;
class TextLabel;

class LedgerRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int narrowBelow = 560;

    explicit LedgerRow(QWidget *parent = nullptr);
    void bind(const LedgerEntry &entry, bool isAr);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _applyWidth(int width);

    QBoxLayout *m_layout = nullptr;
    TextLabel *m_title = nullptr;
    TextLabel *m_reference = nullptr;
    TextLabel *m_amounts = nullptr;
};
