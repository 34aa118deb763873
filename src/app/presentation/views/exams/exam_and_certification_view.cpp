/*
 * Shows two tabs of certificates, a searchable public registry and the signed-in user's own, and
 * checks a single certificate by its id. The widgets are built once and then only refreshed: user
 * input and request answers change m_state, and _applyState copies that state, with the texts of
 * the current language, into every section. Requests go through the client in m_api, which is
 * replaced when the context brings another user object. Building has to come before the first load
 * or refresh, because the refresh uses the widget pointers without checking them. Certificates
 * from either list and from a check by id end in the same dialog.
 */
#include "presentation/views/exams/exam_and_certification_view.h"

#include "core/constants/app_colors.h"
#include "core/localization/app_localizations.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "data/services/api_service_purchase.h"
#include "presentation/pages/page_task.h"
#include "presentation/pages/shared_result.h"
#include "presentation/views/exams/certificate_registry_row.h"
#include "presentation/views/exams/my_certificate_entry_row.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/long_list_view.h"
#include "presentation/widgets/record_list_model.h"
#include "presentation/widgets/busy_button.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/decorations.h"
#include "presentation/widgets/inline_banner.h"
#include "presentation/widgets/keyed_tab_bar.h"
#include "presentation/widgets/ledger_skeleton_list.h"
#include "presentation/widgets/official_certificate_card.h"
#include "presentation/widgets/official_certificate_dialog.h"
#include "presentation/widgets/page_header.h"
#include "presentation/widgets/tag_label.h"
#include "presentation/widgets/text_field.h"
#include "presentation/widgets/text_label.h"
#include "presentation/widgets/vertical_scroll_area.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>

namespace {

// A guest gives nullopt, so guest and guest compare equal, guest and user differ, and two user
// objects with the same id count as the same user.
std::optional<QString> userId(const PageContext &context)
{
    return context.user ? std::optional<QString>(context.user->id()) : std::nullopt;
}

// The content of a tab page: a column of 16 apart.
QVBoxLayout *tabColumn(QWidget *section, const QString &key)
{
    section->setObjectName(key);
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 4, 0, 24);
    column->setSpacing(16);
    return column;
}

} // namespace

// The client is made from m_context, not from the parameter, which has already been moved from.
// This relies on m_context being declared before m_api in the class, since members are initialised
// in declaration order.
ExamAndCertificationView::ExamAndCertificationView(PageContext context, QWidget *parent)
    : QWidget(parent), m_context(std::move(context)), m_api(m_context.makeClient())
{
    setObjectName(QStringLiteral("exam_and_certification_view"));
    // Comes first: _applyState, which the loads also use as their callback, writes to the widgets
    // made here.
    _build();
    _loadPublicRegistry();
    // A guest has no certificates to load, so the state is applied directly to put up the texts
    // and the guest note.
    if (m_context.isSignedIn())
        _loadMyCertificates();
    else
        _applyState();
}

ExamAndCertificationView::~ExamAndCertificationView() = default;

void ExamAndCertificationView::setContext(PageContext context)
{
    // Both comparisons must be made before m_context is overwritten, otherwise old and new would
    // be the same. The first compares ids, the second the user objects: a refreshed object with an
    // unchanged id gets a new client but starts no load.
    const bool sameUser = userId(m_context) == userId(context);
    const bool newUserObject = m_context.user != context.user;
    m_context = std::move(context);
    if (newUserObject)
        m_api = m_context.makeClient(); // a client acts for the user it was made for
    if (sameUser)
        return;
    // Reached only when the id changed: guest to user or user to another user loads, user to guest
    // empties the list.
    if (m_context.isSignedIn()) {
        _loadMyCertificates();
    } else {
        m_state.myCertificates = {}; // a load still running for the previous user is dropped
        _applyState();
    }
}

// ----- Building ------------------------------------------------------------------------------

void ExamAndCertificationView::_build()
{
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(24, 22, 24, 0);
    page->setSpacing(18);
    m_header = new PageHeader(QStringLiteral("exam"), this);
    page->addWidget(m_header);

    m_tabs = new KeyedTabBar(this);
    m_tabs->setObjectName(QStringLiteral("certifications_tab_bar"));
    m_tabs->addTab(QStringLiteral("certs_tab_registry"), QStringLiteral("travel_explore"));
    m_tabs->addTab(QStringLiteral("certs_tab_mine"), QStringLiteral("workspace_premium"));
    connect(m_tabs, &KeyedTabBar::currentChanged, this, [this](int index) {
        // The index is stored before the refresh, because _applyState sets both the tab bar and
        // the page stack from m_state.tab.
        m_state.tab = index;
        _applyState();
    });
    page->addWidget(m_tabs);

    m_pages = new QStackedWidget(this);
    // The pages are added in the order of the Tab enum, registry 0 and mine 1, the same order as
    // the tabs above. One index drives both, so a new tab has to be put at the same position in
    // all three.
    m_pages->addWidget(verticalScrollArea(_buildPublicRegistrySection(), m_pages));
    m_pages->addWidget(verticalScrollArea(_buildMyCertificatesSection(), m_pages));
    page->addWidget(m_pages, 1);
}

// Makes a centred icon over a text that stays empty until _applyState fills it. The note is
// returned without a parent, so the caller must put it into a layout that gives it one. The label
// is handed out through text, which must not be null, and is named after the key, as in
// my_certificates_guest_text.
QWidget *ExamAndCertificationView::_buildNote(const QString &key, QStringView icon, TextLabel **text)
{
    auto *note = new QWidget;
    note->setObjectName(key);
    auto *column = new QVBoxLayout(note);
    column->setContentsMargins(24, 40, 24, 40);
    column->setSpacing(14);
    QLabel *glyph = decorativeGlyph(note, icon, 44, AppColors::withOpacity(AppColors::gold, 0.8));
    *text = new TextLabel(TextRole::BodyLarge, note);
    (*text)->setObjectName(key + QStringLiteral("_text"));
    (*text)->setWordWrap(true);
    (*text)->setAlignment(Qt::AlignCenter);
    (*text)->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::textSecondary)));
    column->addWidget(glyph, 0, Qt::AlignHCenter);
    column->addWidget(*text);
    return note;
}

QWidget *ExamAndCertificationView::_buildPublicRegistrySection()
{
    auto *section = new QWidget;
    QVBoxLayout *column = tabColumn(section, QStringLiteral("registry_section"));

    // Verification by id.
    auto *box = new QFrame(section);
    box->setObjectName(QStringLiteral("registry_verify_box"));
    // The selector names this one frame, so the border and background don't spread to frames
    // nested in it. It has to match the object name set above.
    box->setStyleSheet(QStringLiteral("QFrame#registry_verify_box { background: %1; border: 1px solid %2;"
                                      " border-radius: 14px; }")
                           .arg(AppColors::css(AppColors::surface), AppColors::css(AppColors::hairline)));
    auto *boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(16, 16, 16, 16);
    boxColumn->setSpacing(12);
    // A plain QBoxLayout, because its direction is switched later: _applyWidth stacks the field
    // over the button on a narrow page.
    m_verifyRow = new QBoxLayout(QBoxLayout::LeftToRight);
    m_verifyRow->setSpacing(10);
    m_codeField = new TextField(box);
    m_codeField->setObjectName(QStringLiteral("registry_verify_code_input"));
    m_codeField->setMonospace(true);
    m_codeField->addAction(MaterialIcons::icon(u"verified_user", AppColors::textMuted), QLineEdit::LeadingPosition);
    m_verifyButton = new BusyButton(BusyButton::RingPlace::Icon, AppColors::white, box);
    m_verifyButton->setObjectName(QStringLiteral("registry_verify_code_btn"));
    // Inside a QDialog an auto-default button also reacts to Enter, and Enter in the field already
    // starts the check through returnPressed.
    m_verifyButton->setAutoDefault(false);
    m_verifyButton->setIdleIcon(MaterialIcons::icon(u"fact_check", AppColors::white));
    AppTheme::setVariant(m_verifyButton, QStringLiteral("primary"));
    m_verifyRow->addWidget(m_codeField, 1);
    m_verifyRow->addWidget(m_verifyButton);
    boxColumn->addLayout(m_verifyRow);
    m_verifyError = new InlineBanner(box);
    m_verifyError->setObjectName(QStringLiteral("registry_verify_error_banner"));
    boxColumn->addWidget(m_verifyError);
    column->addWidget(box);
    // Enter and the button share one slot, which ignores a second call while a check is running.
    connect(m_codeField, &QLineEdit::returnPressed, this, &ExamAndCertificationView::_verifyByCode);
    connect(m_verifyButton, &QPushButton::clicked, this, &ExamAndCertificationView::_verifyByCode);

    // Search.
    auto *searchRow = new QHBoxLayout;
    searchRow->setSpacing(8);
    m_searchField = new TextField(section);
    m_searchField->setObjectName(QStringLiteral("registry_search_input"));
    m_searchField->addAction(MaterialIcons::icon(u"search", AppColors::textMuted), QLineEdit::LeadingPosition);
    m_searchClear = new QToolButton(section);
    m_searchClear->setObjectName(QStringLiteral("registry_search_clear_btn"));
    m_searchClear->setIcon(MaterialIcons::icon(u"close", AppColors::textSecondary));
    m_searchClear->setIconSize(QSize(20, 20));
    m_searchClear->setAutoRaise(true);
    m_searchClear->setCursor(Qt::PointingHandCursor);
    searchRow->addWidget(m_searchField, 1);
    searchRow->addWidget(m_searchClear);
    column->addLayout(searchRow);
    connect(m_searchField, &QLineEdit::textChanged, this, [this](const QString &text) {
        // Stored before the load so that a retry after a failure repeats the latest search. Typing
        // "abc" starts three loads, for "a", "ab" and "abc".
        m_state.registrySearch = text;
        _loadPublicRegistry(text);
    });
    // Emptying the field is a change of the search text: it reloads the unfiltered registry.
    connect(m_searchClear, &QToolButton::clicked, m_searchField, &QLineEdit::clear);

    // The list.
    m_registrySkeleton = new LedgerSkeletonList(4, section);
    m_registryFailure = new InlineBanner(section);
    m_registryFailure->setObjectName(QStringLiteral("registry_load_error_banner"));
    // The search text is read when retry is pressed, not when the banner is built, when it is
    // still empty.
    m_registryFailure->setRetry([this] { _loadPublicRegistry(m_state.registrySearch); });
    m_registryEmpty = new QWidget(section);
    m_registryEmpty->setObjectName(QStringLiteral("registry_empty"));
    auto *emptyColumn = new QVBoxLayout(m_registryEmpty);
    emptyColumn->setContentsMargins(0, 32, 0, 32);
    m_registryEmptyText = new TextLabel(TextRole::BodyLarge, m_registryEmpty);
    m_registryEmptyText->setObjectName(QStringLiteral("registry_empty_text"));
    m_registryEmptyText->setAlignment(Qt::AlignCenter);
    m_registryEmptyText->setWordWrap(true);
    m_registryEmptyText->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::textMuted)));
    emptyColumn->addWidget(m_registryEmptyText);
    // The registry may list thousands: only the rows on screen are made.
    m_registryModel = new RecordListModel<VerifiedCertificateModel>(this);
    m_registryRows = new LongListView(section);
    m_registryRows->setObjectName(QStringLiteral("registry_rows"));
    m_registryRows->setSpacing(12);
    // The certificate is read from the row when the signal arrives, not captured when the row is
    // made, so a row that has since been given another record opens the one it shows.
    m_registryRows->setRowFactory([this](QWidget *parent) {
        auto *row = new CertificateRegistryRow(parent);
        connect(row, &CertificateRegistryRow::opened, this, [this, row] { _openCertificate(row->certificate(), true); });
        return row;
    });
    m_registryRows->setModel(m_registryModel);
    // The second way to open an entry: the list reports a row number, which is looked up in the
    // model behind it.
    connect(m_registryRows, &LongListView::activated, this,
        [this](int row) { _openCertificate(m_registryModel->record(row), true); });
    // The casts give the braced list a single element type. These four share one place in the
    // column, and _applyRegistryList decides which are visible.
    for (QWidget *view : {static_cast<QWidget *>(m_registrySkeleton), static_cast<QWidget *>(m_registryFailure),
             m_registryEmpty, static_cast<QWidget *>(m_registryRows)})
        column->addWidget(view);
    // Takes up the spare height, so short content stays at the top of the page.
    column->addStretch(1);
    return section;
}

QWidget *ExamAndCertificationView::_buildMyCertificatesSection()
{
    auto *section = new QWidget;
    QVBoxLayout *column = tabColumn(section, QStringLiteral("my_certificates_section"));
    // Both notes get their parent below, when they are added to the column of the section.
    m_mineGuest = _buildNote(QStringLiteral("my_certificates_guest"), u"lock", &m_mineGuestText);
    m_mineEmpty = _buildNote(QStringLiteral("my_certificates_empty"), u"workspace_premium", &m_mineEmptyText);
    m_mineSkeleton = new LedgerSkeletonList(3, section);
    m_mineFailure = new InlineBanner(section);
    m_mineFailure->setObjectName(QStringLiteral("my_certificates_error_banner"));
    m_mineFailure->setRetry([this] { _loadMyCertificates(); });
    m_mineModel = new RecordListModel<VerifiedCertificateModel>(this);
    m_mineList = new LongListView(section);
    m_mineList->setObjectName(QStringLiteral("my_certificates_list"));
    m_mineList->setSpacing(20);
    m_mineList->setRowFactory([this](QWidget *parent) {
        // The row receives a function instead of a fixed flag, so it can ask for the page's
        // present width each time. _applyWidth rebinds the rows when the answer changes.
        auto *row = new MyCertificateEntryRow([this] { return isNarrow(); }, parent);
        connect(row, &MyCertificateEntryRow::copyRequested, this,
            [this, row] { OfficialCertificateDialog::copyVerifyLink(this, row->certificate()); });
        connect(row, &MyCertificateEntryRow::viewRequested, this,
            [this, row] { _openCertificate(row->certificate(), true); });
        return row;
    });
    m_mineList->setModel(m_mineModel);
    connect(m_mineList, &LongListView::activated, this,
        [this](int row) { _openCertificate(m_mineModel->record(row), true); });
    // As in the registry tab, the views share one place and _applyMyCertificates chooses among
    // them. The guest note is the extra case here.
    for (QWidget *view : {m_mineGuest, static_cast<QWidget *>(m_mineSkeleton), static_cast<QWidget *>(m_mineFailure),
             m_mineEmpty, static_cast<QWidget *>(m_mineList)})
        column->addWidget(view);
    column->addStretch(1);
    return section;
}

// ----- Applying the state --------------------------------------------------------------------

void ExamAndCertificationView::_applyState()
{
    // Everything is set again from m_state on each call, so it can run after any change and in any
    // order with other changes. The texts are fetched anew each time, which is what lets a
    // language change reuse this method.
    const AppLocalizations texts = AppLocalizations::current();
    m_header->title()->setText(texts.translate(u"exam_title"));
    m_header->subtitle()->setText(texts.translate(u"exam_subtitle"));
    m_header->badge()->setTag(
        texts.translate(u"exam_badge"), TagLabel::Look{AppColors::success, 0.12, 0.45, 11.5, 700, false, 14, 14, 6});
    m_tabs->setTabText(ExamAndCertificationViewState::RegistryTab, texts.translate(u"certs_tab_registry"));
    m_tabs->setTabText(ExamAndCertificationViewState::MineTab, texts.translate(u"certs_tab_mine"));
    m_tabs->setCurrentIndex(m_state.tab);
    m_pages->setCurrentIndex(m_state.tab);

    // Registry tab.
    const bool verifying = m_state.verifyingCode.isRunning();
    m_codeField->setPlaceholderText(texts.translate(u"certs_verify_placeholder"));
    // The label gives way to dots while a check runs and returns with the next refresh after it
    // ends.
    m_verifyButton->setLabel(verifying ? QStringLiteral("...") : texts.translate(u"certs_verify_btn"));
    m_verifyButton->setBusy(verifying);
    m_verifyError->setMessage(m_state.verifyError, InlineBanner::Tone::Error);
    m_searchField->setPlaceholderText(texts.translate(u"exam_search_hint"));
    m_searchClear->setVisible(!m_searchField->text().isEmpty());
    const QString clearText = lang::pick(texts.isAr(), QStringLiteral("Clear search"), QStringLiteral("مسح البحث"));
    m_searchClear->setToolTip(clearText);
    m_searchClear->setAccessibleName(clearText);
    m_registryEmptyText->setText(lang::pick(texts.isAr(), QStringLiteral("No matching certified credentials found."),
        QStringLiteral("لم يتم العثور على شهادات مطابقة لبحثك.")));
    _applyRegistryList();

    // My certificates tab.
    m_mineGuestText->setText(texts.translate(u"certs_guest_mine"));
    m_mineEmptyText->setText(texts.translate(u"certs_empty_mine"));
    _applyMyCertificates();
    _applyWidth();
}

void ExamAndCertificationView::_applyRegistryList()
{
    // Loading shows the skeleton, failure the banner, and a ready value either the empty note or
    // the rows.
    const Loadable<CertificateList> &registry = m_state.registry;
    m_registrySkeleton->setVisible(registry.isLoading());
    m_registryFailure->setMessage(
        registry.isFailed() ? std::optional<QString>(registry.error()) : std::nullopt, InlineBanner::Tone::Error);
    // Null without a ready value. Then both the empty note and the rows are hidden, and the model
    // keeps its former records out of sight until a new list is ready.
    const CertificateList *list = registry.valueIfReady();
    m_registryEmpty->setVisible(list && (*list)->empty());
    m_registryRows->setVisible(list && !(*list)->empty());
    // _applyState also runs for tab and language changes, so the records are set only when they
    // differ from those already in the model.
    if (list && m_registryModel->records() != *list)
        m_registryModel->setRecords(*list);
}

void ExamAndCertificationView::_applyMyCertificates()
{
    const Loadable<CertificateList> &mine = m_state.myCertificates;
    // Being signed in takes precedence over the load state: a guest sees the note alone, whatever
    // myCertificates holds.
    const bool signedIn = m_context.isSignedIn();
    m_mineGuest->setVisible(!signedIn);
    m_mineSkeleton->setVisible(signedIn && mine.isLoading());
    m_mineFailure->setMessage(
        signedIn && mine.isFailed() ? std::optional<QString>(mine.error()) : std::nullopt, InlineBanner::Tone::Error);
    const CertificateList *list = signedIn ? mine.valueIfReady() : nullptr;
    m_mineEmpty->setVisible(list && (*list)->empty());
    m_mineList->setVisible(list && !(*list)->empty());
    // Without a ready list the model is given an empty one, unlike in the registry. One user's
    // records therefore don't stay in the model while another user's are loading or after
    // sign-out.
    const CertificateList shown = list ? *list : emptyList<VerifiedCertificateModel>();
    if (m_mineModel->records() != shown)
        m_mineModel->setRecords(shown);
}

void ExamAndCertificationView::_applyWidth()
{
    const bool narrow = isNarrow();
    // Set before the early return because the badge has its own limit. Shrinking from 900 to 700
    // moves the badge under the titles (limit 850), though the page is not narrow at either width
    // (limit 650).
    m_header->setBadgeBeside(width() >= badgeBesideFrom);
    // m_shownNarrow starts empty, which equals neither true nor false, so the first call always
    // goes on and sets the layout. Later calls go on only when the limit is crossed, such as from
    // 650 to 649.
    if (m_shownNarrow == narrow)
        return;
    m_shownNarrow = narrow;
    layout()->setContentsMargins(narrow ? 16 : 24, narrow ? 16 : 22, narrow ? 16 : 24, 0);
    m_verifyRow->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // Rebinding comes before measuring, so the heights are taken from cards already in their new
    // form.
    m_mineList->rebindRows(); // the cards are compact on a narrow page
    m_mineList->remeasureRows();
}

void ExamAndCertificationView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // width() already returns the new size when a resize event is delivered.
    _applyWidth();
}

void ExamAndCertificationView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        _applyState();
    QWidget::changeEvent(event);
}

// ----- Requests ------------------------------------------------------------------------------

void ExamAndCertificationView::_loadPublicRegistry(QString query)
{
    // Every change of the search text loads at once; the answer of an older text is dropped.
    track(this, m_state.registry, sharedResult(m_api->getPublicCertificateRegistry(std::move(query))),
        [this] { _applyState(); });
}

void ExamAndCertificationView::_loadMyCertificates()
{
    // Keeps the request from being sent for a guest, whichever caller asks.
    if (!m_context.isSignedIn())
        return;
    track(this, m_state.myCertificates, sharedResult(m_api->getMyCertificates()), [this] { _applyState(); });
}

void ExamAndCertificationView::_verifyByCode()
{
    // Needed for Enter in the id field, which calls this method without going through the busy
    // button.
    if (m_state.verifyingCode.isRunning())
        return;
    // Blanks around the id are dropped, so " A1 " is sent as "A1" and a field of blanks counts as
    // empty.
    const QString id = m_codeField->text().trimmed();
    if (id.isEmpty()) {
        m_state.verifyError = AppLocalizations::text(u"certs_verify_placeholder");
        _applyState();
        return;
    }
    // Removes the message of the previous attempt, so a check that succeeds leaves no old error in
    // the banner.
    m_state.verifyError.reset();
    trackAction(
        this, m_state.verifyingCode, m_api->verifyCertificateByCode(id),
        [this](const Result<CertificateVerificationResult> &answer) {
            // The request itself failed, so there is no value to read and the error text is shown.
            // This test must stay ahead of answer.value().
            if (!answer.ok()) {
                m_state.verifyError = answer.error();
                return;
            }
            const CertificateVerificationResult &result = answer.value();
            // The request succeeded but brought no certificate. The answer's own message goes to
            // the banner, and the return keeps the dereference below from reaching an empty value.
            if (!result.certificate()) {
                m_state.verifyError = result.message();
                return;
            }
            // The dialog's banner follows the certificate's own verified flag.
            _openCertificate(*result.certificate(), false);
        },
        [this] { _applyState(); });
}

// The lists pass true for liveVerify. A check by id passes false, as its certificate has just come
// from the academy's answer.
void ExamAndCertificationView::_openCertificate(const VerifiedCertificateModel &certificate, bool liveVerify)
{
    OfficialCertificateDialog::show(this, certificate, liveVerify);
}
