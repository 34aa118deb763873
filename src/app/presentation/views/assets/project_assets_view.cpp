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
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/course_chip_row.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/decorations.h"
#include "presentation/widgets/discard.h"
#include "presentation/widgets/eliding_label.h"
#include "presentation/widgets/ledger_skeleton_list.h"
#include "presentation/widgets/line_clamp_label.h"
#include "presentation/widgets/notice_host.h"
#include "presentation/widgets/page_header.h"
#include "presentation/widgets/progress_ring.h"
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

QWidget *iconBox(bool saved, bool canDownload, int size, QWidget *parent)
{
    const QColor color = saved ? AppColors::success : cyan;
    auto *box = new QFrame(parent);
    box->setObjectName(QStringLiteral("asset_icon_box"));
    box->setFixedSize(size, size);
    box->setStyleSheet(QStringLiteral("QFrame#asset_icon_box { background: %1; border-radius: 12px; }")
                           .arg(AppColors::css(AppColors::withOpacity(color, 0.14))));
    auto *centre = new QVBoxLayout(box);
    centre->setContentsMargins(0, 0, 0, 0);
    const QStringView glyph = saved ? u"folder_zip" : canDownload ? u"download" : u"lock";
    centre->addWidget(decorativeGlyph(box, glyph, size / 2, color), 0, Qt::AlignCenter);
    return box;
}

// A button's look of its own (with the text centred, also right to left).
QString actionStyle(const QColor &color, const QColor &hover)
{
    return QStringLiteral("QPushButton { %1 color: %2; border: 1px solid %3; border-radius: 8px;"
                          " padding: 10px 14px; background: transparent; text-align: center; }"
                          "QPushButton:hover { background: %4; }"
                          "QPushButton:focus { border: 2px solid %5; padding: 9px 13px; text-align: center; }")
        .arg(cssFont(AppTheme::current().bodyFont(13, 700)), AppColors::css(color), AppColors::css(color),
            AppColors::css(hover), AppColors::css(AppColors::highlight));
}

TagLabel *tag(const QString &text, const QColor &color, QWidget *parent)
{
    auto *label = new TagLabel(parent);
    label->setTag(text, TagLabel::Look{color, 0.14, 0.4, 10.5, 700, false, 6, 8, 3});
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
    m_list = new QWidget(content);
    m_list->setObjectName(QStringLiteral("assets_list"));
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(14);
    page->addWidget(m_skeleton);
    page->addWidget(m_empty);
    page->addWidget(m_list);
    page->addStretch(1);
    outer->addWidget(verticalScrollArea(content, this));
}

QWidget *ProjectAssetsView::_buildAction(const ProjectAssetModel &asset, bool narrow, bool isAr, QWidget *parent)
{
    const QString &id = asset.id();
    if (m_state.downloadingIds.contains(id)) {
        auto *holder = new QWidget(parent);
        holder->setObjectName(QStringLiteral("assets_downloading_") + id);
        auto *row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        row->addStretch(1);
        auto *ring = new ProgressRing(22, cyan, holder);
        ring->setAccessibleName(lang::pick(isAr, QStringLiteral("Downloading"), QStringLiteral("جارٍ التنزيل")));
        row->addWidget(ring);
        row->addStretch(1);
        return holder;
    }
    auto *button = new QPushButton(parent);
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    button->setSizePolicy(narrow ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Fixed);
    const auto saved = m_state.savedPaths.find(id);
    if (saved != m_state.savedPaths.end()) {
        button->setObjectName(QStringLiteral("assets_open_folder_btn_") + id);
        button->setText(buttonText(lang::pick(isAr, QStringLiteral("Open Folder"), QStringLiteral("فتح المجلد"))));
        button->setIcon(MaterialIcons::icon(u"folder_open", AppColors::success));
        button->setStyleSheet(
            QStringLiteral("QPushButton { %1 color: %2; border: 1px solid %2; border-radius: 8px;"
                           " padding: 10px 14px; background: transparent; }"
                           "QPushButton:hover { background: %3; }")
                .arg(cssFont(AppTheme::current().bodyFont(13, 700)), AppColors::css(AppColors::success),
                    AppColors::css(AppColors::withOpacity(AppColors::success, 0.12))));
        const QString path = saved->second;
        connect(button, &QPushButton::clicked, this, [this, path] { _openSavedFolder(path); });
        return button;
    }
    button->setObjectName(QStringLiteral("assets_download_btn_") + id);
    if (asset.canDownload()) {
        button->setText(buttonText(AppLocalizations::text(u"assets_download")));
        button->setIcon(MaterialIcons::icon(u"download", AppColors::white));
        AppTheme::setVariant(button, QStringLiteral("primary"));
        connect(button, &QPushButton::clicked, this, [this, asset] { _triggerDownload(asset); });
    } else {
        button->setText(lang::pick(isAr, QStringLiteral("Enrolled Only"), QStringLiteral("مقفل")));
        button->setIcon(MaterialIcons::icon(u"lock", AppColors::textSubtle));
        button->setStyleSheet(actionStyle(AppColors::textSubtle, Qt::transparent));
        button->setEnabled(false);
    }
    return button;
}

QWidget *ProjectAssetsView::_buildCard(const ProjectAssetModel &asset, bool narrow, bool isAr)
{
    const bool saved = m_state.savedPaths.contains(asset.id());
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("asset_card_") + asset.id());
    card->setStyleSheet(
        QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 14px; }")
            .arg(card->objectName(), AppColors::css(AppColors::surface),
                AppColors::css(saved ? AppColors::withOpacity(AppColors::success, 0.55) : AppColors::hairline)));
    auto *title = new LineClampLabel(narrow ? 2 : 3, card);
    title->setObjectName(QStringLiteral("asset_title_") + asset.id());
    title->setText(asset.title());
    title->setStyleSheet(cssFont(AppTheme::current().headingFont(15, 700)));
    auto *description = plainText(TextRole::BodyMedium, asset.description(), card);

    if (!narrow) {
        auto *row = new QHBoxLayout(card);
        row->setContentsMargins(16, 16, 16, 16);
        row->setSpacing(16);
        row->addWidget(iconBox(saved, asset.canDownload(), 52, card), 0, Qt::AlignTop);
        auto *column = new QVBoxLayout;
        column->setSpacing(6);
        column->addWidget(title);
        auto *tags = new QHBoxLayout;
        tags->setSpacing(6);
        if (asset.isFreeSample())
            tags->addWidget(tag(lang::pick(isAr, QStringLiteral("FREE SAMPLE"), QStringLiteral("عينة مجانية")),
                AppColors::success, card));
        tags->addWidget(tag(asset.fileType(), cyan, card));
        tags->addStretch(1);
        column->addLayout(tags);
        column->addWidget(description);
        auto *facts = new QHBoxLayout;
        facts->setSpacing(18);
        facts->addWidget(plainText(TextRole::LabelSmall,
            lang::pick(isAr, QStringLiteral("Size: "), QStringLiteral("الحجم: ")) + lang::isolatedLtr(asset.fileSize()),
            card));
        auto *fileName = new ElidingLabel(card);
        fileName->setText(lang::pick(isAr, QStringLiteral("Filename: "), QStringLiteral("اسم الملف: ")) +
            lang::isolatedLtr(AssetDownloadTarget::shownFileName(asset.fileName())));
        AppTheme::setTextRole(fileName, TextRole::LabelSmall);
        facts->addWidget(fileName, 1);
        column->addLayout(facts);
        row->addLayout(column, 1);
        QWidget *action = _buildAction(asset, false, isAr, card);
        action->setFixedWidth(150);
        row->addWidget(action, 0, Qt::AlignVCenter);
        return card;
    }

    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(8);
    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(iconBox(saved, asset.canDownload(), 42, card), 0, Qt::AlignTop);
    auto *heading = new QVBoxLayout;
    heading->setSpacing(4);
    heading->addWidget(title);
    auto *kind = new QHBoxLayout;
    kind->addWidget(tag(asset.fileType() + QStringLiteral(" • ") + lang::isolatedLtr(asset.fileSize()), cyan, card));
    kind->addStretch(1);
    heading->addLayout(kind);
    top->addLayout(heading, 1);
    column->addLayout(top);
    column->addWidget(description);
    auto *fileName = new ElidingLabel(card);
    fileName->setText(
        lang::pick(isAr, QStringLiteral("File: "), QStringLiteral("الملف: ")) + lang::isolatedLtr(AssetDownloadTarget::shownFileName(asset.fileName())));
    AppTheme::setTextRole(fileName, TextRole::LabelSmall);
    column->addWidget(fileName);
    column->addWidget(_buildAction(asset, true, isAr, card));
    return card;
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
    const std::vector<ProjectAssetModel> *ready = m_state.assets.valueIfReady();
    const std::vector<ProjectAssetModel> assets = ready ? *ready : std::vector<ProjectAssetModel>();
    m_skeleton->setVisible(loading);
    m_empty->setVisible(!loading && assets.empty());
    m_list->setVisible(!loading && !assets.empty());
    const bool narrow = width() < narrowBelow;
    ShownList wanted{assets, m_state.downloadingIds, m_state.savedPaths, narrow, lang::isArabic()};
    if (m_shown == wanted)
        return;
    m_shown = std::move(wanted);
    discardLayoutItems(m_listLayout);
    for (const ProjectAssetModel &asset : assets)
        m_listLayout->addWidget(_buildCard(asset, narrow, m_shown->isAr));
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
        m_state.assets = Loadable<std::vector<ProjectAssetModel>>::ready({});
        _applyState();
        return;
    }
    // A load for an earlier selection is overtaken: its answer is dropped.
    track(this, m_state.assets, m_api->getProjectAssets(m_state.selectedCourseId), [this] { _applyState(); });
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
