#pragma once
// The instructor policy table: the five publishing rules every instructor accepts, in their order.
// The studio's policies section shows them, and the course creator's policies reference shows the
// same rows.

#include <QColor>
#include <QString>

#include <vector>

struct InstructorPolicyRule {
    QString icon; // a glyph name of the icon font
    QColor color; // the accent of the rule's icon and its tinted square
    QString titleEn;
    QString titleAr;
    QString bodyEn;
    QString bodyAr;

    QString title(bool arabic) const { return arabic ? titleAr : titleEn; }
    QString body(bool arabic) const { return arabic ? bodyAr : bodyEn; }

    // The five rules, in their order.
    static const std::vector<InstructorPolicyRule> &all();
};
