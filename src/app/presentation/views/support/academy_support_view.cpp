#include "presentation/views/support/academy_support_view.h"

#include "core/localization/language.h"

AcademySupportView::AcademySupportView(PageContext context, QWidget *parent)
    : StandInPage(QStringLiteral("academy_support_view"), QStringLiteral("section_support"), parent)
{
    Q_UNUSED(context);
    _applyState();
}

void AcademySupportView::_applyState()
{
    StandInRows rows;
    rows.line(lang::pick(QStringLiteral("Questions about a course, a payment or a certificate? Write to the academy."),
        QStringLiteral("أسئلة حول دورة أو دفعة أو شهادة؟ راسل الأكاديمية.")));
    showRows(rows);
}
