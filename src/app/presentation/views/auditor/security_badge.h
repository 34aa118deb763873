#pragma once
// The pill of a scan verdict: its icon and label in the verdict's colour on that colour at 15 %,
// bordered at 45 % (inspectortexts gives the words and colours; case does not matter).

#include "presentation/widgets/tag_label.h"

class SecurityBadge : public TagLabel {
    Q_OBJECT
public:
    explicit SecurityBadge(QWidget *parent = nullptr);
    void setVerdict(const QString &verdict, bool isAr);
};
