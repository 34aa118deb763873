#pragma once

#include <QWidget>

// A placeholder list of `count` ledger rows (avatar, two text lines, an amount), 12 apart.
class LedgerSkeletonList : public QWidget {
    Q_OBJECT

public:
    static constexpr int rowGap = 12;

    explicit LedgerSkeletonList(int count, QWidget *parent = nullptr);

    int count() const { return _count; }

private:
    int _count;
};
