#include "presentation/views/exams/exam_and_certification_view.h"

#include "core/localization/language.h"
#include "presentation/pages/page_task.h"

namespace {

std::optional<QString> userId(const PageContext &context)
{
    return context.user ? std::optional<QString>(context.user->id()) : std::nullopt;
}

void certificateLines(StandInRows &out, const std::vector<VerifiedCertificateModel> &certificates)
{
    for (const VerifiedCertificateModel &certificate : certificates)
        out.line(certificate.certificateId() + QStringLiteral(" · ") + certificate.studentName() +
            QStringLiteral(" · ") + certificate.courseTitle());
}

} // namespace

ExamAndCertificationView::ExamAndCertificationView(PageContext context, QWidget *parent)
    : StandInPage(QStringLiteral("exam_and_certification_view"), QStringLiteral("section_exams"), parent),
      m_context(std::move(context)), m_api(m_context.makeClient())
{
    setRetry([this] {
        _loadPublicRegistry();
        if (m_context.isSignedIn())
            _loadMyCertificates();
    });
    _loadPublicRegistry();
    if (m_context.isSignedIn())
        _loadMyCertificates();
    else
        _applyState();
}

void ExamAndCertificationView::setContext(PageContext context)
{
    const bool sameUser = userId(m_context) == userId(context);
    const bool newUserObject = m_context.user != context.user;
    m_context = std::move(context);
    if (newUserObject)
        m_api = m_context.makeClient();
    if (sameUser)
        return;
    if (!m_context.isSignedIn()) {
        m_state.myCertificates = {};
        _applyState();
    } else {
        _loadMyCertificates();
    }
}

void ExamAndCertificationView::_loadPublicRegistry()
{
    track(this, m_state.registry, m_api->getPublicCertificateRegistry(), [this] { _applyState(); });
}

void ExamAndCertificationView::_loadMyCertificates()
{
    track(this, m_state.myCertificates, m_api->getMyCertificates(), [this] { _applyState(); });
}

void ExamAndCertificationView::_applyState()
{
    StandInRows rows;
    rows.add(lang::pick(QStringLiteral("Public registry"), QStringLiteral("السجل العام")), m_state.registry,
        certificateLines);
    if (m_context.isSignedIn())
        rows.add(lang::pick(QStringLiteral("My certificates"), QStringLiteral("شهاداتي")), m_state.myCertificates,
            certificateLines);
    showRows(rows);
}
