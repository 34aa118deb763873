#pragma once
// AboutAcademyView (stand-in): the about page, a constant page without fields (the gate builds it
// once and never hands it new values).

#include "presentation/pages/page_context.h"
#include "presentation/pages/stand_in_page.h"

class AboutAcademyView : public StandInPage {
    Q_OBJECT
public:
    explicit AboutAcademyView(PageContext context = {}, QWidget *parent = nullptr);

private:
    void _applyState() override;
};
