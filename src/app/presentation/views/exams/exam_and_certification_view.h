#pragma once
// ExamAndCertificationView (stand-in): the certification centre. Loads the public certificate
// registry when it starts and, with a user, the user's certificates. Handed a user with another
// id: without a user it empties its list of the user's certificates, else it reloads them; the
// registry is not reloaded.

#include "data/services/api_service.h"
#include "presentation/pages/page_context.h"
#include "presentation/pages/stand_in_page.h"

#include <memory>
#include <optional>
#include <vector>

struct ExamAndCertificationViewState {
    Loadable<std::vector<VerifiedCertificateModel>> registry;
    Loadable<std::vector<VerifiedCertificateModel>> myCertificates;
};

class ExamAndCertificationView : public StandInPage {
    Q_OBJECT
public:
    explicit ExamAndCertificationView(PageContext context, QWidget *parent = nullptr);
    void setContext(PageContext context);
    const ExamAndCertificationViewState &state() const { return m_state; }

private:
    void _loadPublicRegistry();
    void _loadMyCertificates();
    void _applyState() override;

    PageContext m_context;
    std::shared_ptr<ApiService> m_api;
    ExamAndCertificationViewState m_state;
};
