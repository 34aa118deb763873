#pragma once
// ExamAndCertificationView: the certification centre, for guests and signed-in users. Two tabs:
// the public registry (search the academy's issued certificates; verify one by its id) and the
// signed-in student's own certificates. Every certificate opens in OfficialCertificateDialog.
//
// Loads: the registry when the page is made (unfiltered) and again on every change of the search
// text, at once (one load per change; an answer to an older search text is dropped); the user's
// certificates when the page is made with a user and whenever it is handed a user with another id
// (handed no user, the list is emptied). The registry is not reloaded for another user. Both reads
// never fail (an empty list on any failure).
//
// Verification by id: the id field's text, trimmed; empty shows the field's placeholder text in
// the error banner and sends nothing; an answer with a certificate opens the dialog (no live
// check: the banner follows the certificate), any other answer shows its message in the banner.
//
// A page of the page pattern (presentation/pages/page_task.h).

#include "data/models/shared_list.h"
#include "data/models/verified_certificate_model.h"
#include "presentation/pages/loadable.h"
#include "presentation/pages/page_context.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class ApiService;
class BusyButton;
class InlineBanner;
class KeyedTabBar;
class LedgerSkeletonList;
class LongListView;
template <class T>
class RecordListModel;
class PageHeader;
class QBoxLayout;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class TagLabel;
class QVBoxLayout;
class TextField;
class TextLabel;

// A list of certificates as the page holds it: shared by the state and the lists, never copied.
using CertificateList = SharedList<VerifiedCertificateModel>;

struct ExamAndCertificationViewState {
    enum Tab { RegistryTab = 0, MineTab = 1 };
    int tab = RegistryTab;
    // The registry for the search text of its last load (loading: isRegistryLoading).
    Loadable<CertificateList> registry;
    QString registrySearch;
    // The user's certificates (idle for a guest; loading: isMyCertificatesLoading).
    Loadable<CertificateList> myCertificates;
    ActionState verifyingCode; // isVerifyingCode
    std::optional<QString> verifyError;
};

class ExamAndCertificationView : public QWidget {
    Q_OBJECT
public:
    // The page is narrow below this width (stacked verification box, compact certificate cards).
    static constexpr int narrowBelow = 650;
    // The badge sits beside the titles from this width on, under them below it.
    static constexpr int badgeBesideFrom = 850;

    explicit ExamAndCertificationView(PageContext context, QWidget *parent = nullptr);
    ~ExamAndCertificationView() override;

    // New values from the gate: another user id reloads (or, without a user, empties) the user's
    // certificates; the same id changes nothing shown.
    void setContext(PageContext context);
    const ExamAndCertificationViewState &state() const { return m_state; }
    bool isNarrow() const { return width() < narrowBelow; }

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void _build();
    QWidget *_buildPublicRegistrySection();
    QWidget *_buildMyCertificatesSection();
    QWidget *_buildNote(const QString &key, QStringView icon, TextLabel **text);
    void _applyState();
    void _applyRegistryList();
    void _applyMyCertificates();
    void _applyWidth();

    void _loadPublicRegistry(QString query = {});
    void _loadMyCertificates();
    void _verifyByCode();
    void _openCertificate(const VerifiedCertificateModel &certificate, bool liveVerify);

    PageContext m_context;
    std::shared_ptr<ApiService> m_api;
    ExamAndCertificationViewState m_state;

    std::optional<bool> m_shownNarrow;

    PageHeader *m_header = nullptr;
    KeyedTabBar *m_tabs = nullptr;
    QStackedWidget *m_pages = nullptr;

    // Registry tab
    QBoxLayout *m_verifyRow = nullptr;
    TextField *m_codeField = nullptr;
    BusyButton *m_verifyButton = nullptr;
    InlineBanner *m_verifyError = nullptr;
    TextField *m_searchField = nullptr;
    QToolButton *m_searchClear = nullptr;
    LedgerSkeletonList *m_registrySkeleton = nullptr;
    InlineBanner *m_registryFailure = nullptr;
    QWidget *m_registryEmpty = nullptr;
    TextLabel *m_registryEmptyText = nullptr;
    RecordListModel<VerifiedCertificateModel> *m_registryModel = nullptr;
    LongListView *m_registryRows = nullptr;

    // My certificates tab
    QWidget *m_mineGuest = nullptr;
    TextLabel *m_mineGuestText = nullptr;
    LedgerSkeletonList *m_mineSkeleton = nullptr;
    InlineBanner *m_mineFailure = nullptr;
    QWidget *m_mineEmpty = nullptr;
    TextLabel *m_mineEmptyText = nullptr;
    RecordListModel<VerifiedCertificateModel> *m_mineModel = nullptr;
    LongListView *m_mineList = nullptr;
};
