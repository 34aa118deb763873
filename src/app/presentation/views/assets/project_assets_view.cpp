#include "presentation/views/assets/project_assets_view.h"

#include "core/constants/app_colors.h"
#include "core/localization/app_localizations.h"
#include "core/localization/language.h"
#include "core/platform/file_revealer.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/utils/asset_download_target.h"
#include "data/services/api_service_catalogue.h"
#include "presentation/pages/page_task.h"
#include "presentation/pages/shared_result.h"
#include "presentation/views/assets/project_asset_card.h"
#include "presentation/widgets/course_chip_row.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/decorations.h"
#include "presentation/widgets/ledger_skeleton_list.h"
#include "presentation/widgets/long_list_view.h"
#include "presentation/widgets/notice_host.h"
#include "presentation/widgets/page_header.h"
#include "presentation/widgets/record_list_model.h"
#include "presentation/widgets/tag_label.h"
#include "presentation/widgets/text_label.h"
#include "presentation/widgets/vertical_scroll_area.h"

#include <QBoxLayout>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>

namespace {

constexpr QColor cyan = AppColors::argb(0xFF00D2FF);

TextLabel *plainText(TextRole role, const QString &text, QWidget *parent, const QColor &color = {})
{
    auto *label = new TextLabel(role, parent);
    label->setText(text);
    label->setWordWrap(true);
    if (color.isValid())
        label->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(color)));
    return label;
}

} // namespace

ProjectAssetsView::ProjectAssetsView(PageContext context, QWidget *parent)
    : QWidget(parent), m_context(std::move(context)), m_api(m_context.makeClient())
{
    setObjectName(QStringLiteral("project_assets_view"));
    _build();
    if (!m_context.courses->empty())
        _selectCourse(m_context.courses->front().id());
    else
        _applyState();
}

ProjectAssetsView::~ProjectAssetsView() = default;

void ProjectAssetsView::setContext(PageContext context)
{
    const PageContext::Changes changed = m_context.changesTo(context);
    m_context = std::move(context);
    if (changed.user)
        m_api = m_context.makeClient(); // a client acts for the user it was made for
    if (const CourseModel *first = courseToSelect(*m_context.courses, m_state.selectedCourseId))
        _selectCourse(first->id());
    else
        _applyState();
}

// ----- Building --------------------------------------------------------------------------------

void ProjectAssetsView::_build()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("assets_content"));
    auto *page = new QVBoxLayout(content);
    page->setContentsMargins(24, 22, 24, 24);
    page->setSpacing(16);

    m_header = new PageHeader(QStringLiteral("assets"), content);
    page->addWidget(m_header);

    m_chips = new CourseChipRow(QStringLiteral("assets_course_chip_"), content);
    m_chips->setObjectName(QStringLiteral("assets_course_chips"));
    connect(m_chips, &CourseChipRow::chosen, this, [this](const QString &id) {
        if (id != m_state.selectedCourseId)
            _selectCourse(id);
    });
    page->addWidget(m_chips);

    m_skeleton = new LedgerSkeletonList(3, content);
    m_skeleton->setObjectName(QStringLiteral("assets_loading"));
    m_empty = new QWidget(content);
    m_empty->setObjectName(QStringLiteral("assets_empty"));
    auto *emptyColumn = new QVBoxLayout(m_empty);
    emptyColumn->setContentsMargins(24, 40, 24, 40);
    emptyColumn->setSpacing(12);
    emptyColumn->addWidget(decorativeGlyph(m_empty, u"folder_off", 44, AppColors::textSubtle), 0, Qt::AlignHCenter);
    m_emptyText = plainText(TextRole::BodyLarge, {}, m_empty, AppColors::textMuted);
    m_emptyText->setObjectName(QStringLiteral("assets_empty_text"));
    m_emptyText->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(m_emptyText);
    // A course may carry thousands of resources: only the cards on screen are made.
    m_model = new RecordListModel<ProjectAssetModel>(this);
    m_list = new LongListView(content);
    m_list->setObjectName(QStringLiteral("assets_list"));
    m_list->setSpacing(14);
    ProjectAssetCard::Host host;
    host.look = [this](const ProjectAssetModel &asset) {
        ProjectAssetCard::Look look;
        look.narrow = width() < narrowBelow;
        look.downloading = m_state.downloadingIds.contains(asset.id());
        if (const auto saved = m_state.savedPaths.find(asset.id()); saved != m_state.savedPaths.end())
            look.savedPath = saved->second;
        return look;
    };
    host.download = [this](const ProjectAssetModel &asset) { _triggerDownload(asset); };
    host.openFolder = [this](const QString &path) { _openSavedFolder(path); };
    m_list->setRowFactory([host](QWidget *parent) { return new ProjectAssetCard(host, parent); });
    m_list->setModel(m_model);
    // Enter on a card: its main action (download, or open the folder of a saved file).
    connect(m_list, &LongListView::activated, this, [this](int row) {
        const ProjectAssetModel &asset = m_model->record(row);
        if (const auto saved = m_state.savedPaths.find(asset.id()); saved != m_state.savedPaths.end())
            _openSavedFolder(saved->second);
        else
            _triggerDownload(asset);
    });
    page->addWidget(m_skeleton);
    page->addWidget(m_empty);
    page->addWidget(m_list);
    page->addStretch(1);
    outer->addWidget(verticalScrollArea(content, this));
}

// ----- Applying the state ----------------------------------------------------------------------

void ProjectAssetsView::_applyState()
{
    const AppLocalizations texts = AppLocalizations::current();
    const bool ar = texts.isAr();
    m_header->title()->setText(texts.translate(u"assets_title"));
    m_header->subtitle()->setText(texts.translate(u"assets_subtitle"));
    m_header->badge()->setTag(lang::pick(ar, QStringLiteral("STUDENT ASSET LICENSE: ACTIVE"),
                                  QStringLiteral("ترخيص ملفات الطالب: نشط وموثق")),
        TagLabel::Look{cyan, 0.12, 0.45, 11.5, 700, false, 14, 14, 6});
    m_chips->setVisible(!m_context.courses->empty());
    m_chips->setCourses(*m_context.courses, m_state.selectedCourseId);
    m_emptyText->setText(
        lang::pick(ar, QStringLiteral("No downloadable project assets are attached to this course yet."),
            QStringLiteral("لا توجد ملفات مشاريع مرفقة بهذه الدورة حالياً.")));
    _applyWidth();
    _applyList();
}

void ProjectAssetsView::_applyList()
{
    const bool loading = m_state.isLoading();
    const SharedList<ProjectAssetModel> *ready = m_state.assets.valueIfReady();
    const SharedList<ProjectAssetModel> &assets = ready ? *ready : emptyList<ProjectAssetModel>();
    m_skeleton->setVisible(loading);
    m_empty->setVisible(!loading && assets->empty());
    m_list->setVisible(!loading && !assets->empty());
    if (m_model->records() != assets) {
        m_model->setRecords(assets);
        m_shown.reset(); // every row is bound anew
    }
    const bool narrow = width() < narrowBelow;
    ShownList wanted{m_state.downloadingIds, m_state.savedPaths, narrow, lang::isArabic()};
    if (m_shown == wanted)
        return;
    const bool remeasure = !m_shown || m_shown->narrow != narrow || m_shown->isAr != wanted.isAr;
    m_shown = std::move(wanted);
    m_list->rebindRows();
    if (remeasure)
        m_list->remeasureRows();
}

void ProjectAssetsView::_applyWidth()
{
    const bool narrow = width() < narrowBelow;
    if (auto *page = qobject_cast<QBoxLayout *>(m_list->parentWidget()->layout()))
        page->setContentsMargins(narrow ? 14 : 24, narrow ? 14 : 22, narrow ? 14 : 24, 24);
    m_header->setBadgeBeside(!narrow);
    m_header->title()->setStyleSheet(cssFont(AppTheme::current().headingFont(narrow ? 20 : 26, 800)));
}

void ProjectAssetsView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _applyWidth();
    _applyList();
}

void ProjectAssetsView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        _applyState();
    QWidget::changeEvent(event);
}

// ----- Requests ------------------------------------------------------------------------------

void ProjectAssetsView::_selectCourse(const QString &courseId)
{
    m_state.selectedCourseId = courseId;
    _loadAssets();
}

void ProjectAssetsView::_loadAssets()
{
    if (m_state.selectedCourseId.isEmpty()) {
        m_state.assets = Loadable<SharedList<ProjectAssetModel>>::ready(emptyList<ProjectAssetModel>());
        _applyState();
        return;
    }
    // A load for an earlier selection is overtaken: its answer is dropped.
    track(this, m_state.assets, sharedResult(m_api->getProjectAssets(m_state.selectedCourseId)),
        [this] { _applyState(); });
}

void ProjectAssetsView::_triggerDownload(const ProjectAssetModel &asset)
{
    const QString id = asset.id();
    if (!asset.canDownload() || m_state.downloadingIds.contains(id) || m_state.savedPaths.contains(id))
        return;
    m_state.downloadingIds.insert(id);
    ApiService::AssetDownload download{.courseId = m_state.selectedCourseId,
        .resourceId = id,
        .targetFolder = AssetDownloadTarget::folder(),
        .fileName = AssetDownloadTarget::safeFileName(asset.fileName(), id)};
    trackAction(
        this, m_downloads[id], m_api->downloadProjectAsset(std::move(download)),
        [this, id](const Result<QString> &file) {
            m_state.downloadingIds.erase(id);
            const bool ar = lang::isArabic();
            if (!file.ok()) {
                _applyState();
                NoticeHost::show(
                    this, Notice(file.error(), AppColors::accent).withIcon(QStringLiteral("error_outline")));
                return;
            }
            const QString path = QDir::toNativeSeparators(file.value());
            m_state.savedPaths[id] = path;
            _applyState();
            NoticeHost::show(this,
                Notice(lang::pick(ar, QStringLiteral("Downloaded: "), QStringLiteral("تم التحميل إلى: ")) +
                        lang::isolatedLtr(path),
                    AppColors::success)
                    .withIcon(QStringLiteral("check_circle"))
                    .withKey(QStringLiteral("assets_download_notice")));
        },
        [this] { _applyState(); });
}

void ProjectAssetsView::_openSavedFolder(const QString &path)
{
    FileRevealer::reveal(path);
}
