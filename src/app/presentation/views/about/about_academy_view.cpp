/*
 * Fills a one-line about page in the current language. The constructor drops its context and calls
 * _applyState itself, since a base constructor cannot reach this class's override.
 */
#include "presentation/views/about/about_academy_view.h"

#include "core/localization/language.h"

AboutAcademyView::AboutAcademyView(PageContext context, QWidget *parent)
    : StandInPage(QStringLiteral("about_academy_view"), QStringLiteral("section_about"), parent)
{
    Q_UNUSED(context);
    _applyState();
}

void AboutAcademyView::_applyState()
{
    StandInRows rows;
    rows.line(lang::pick(QStringLiteral("Orvana academy: courses, certificates and mentors in one place."),
        QStringLiteral("أكاديمية Orvana: الدورات والشهادات والموجهون في مكان واحد.")));
    showRows(rows);
}
