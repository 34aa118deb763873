#include "presentation/views/assets/project_asset_card.h"

#include "core/constants/app_colors.h"
#include "core/localization/app_localizations.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/utils/asset_download_target.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/decorations.h"
#include "presentation/widgets/discard.h"
#include "presentation/widgets/eliding_label.h"
#include "presentation/widgets/line_clamp_label.h"
#include "presentation/widgets/progress_ring.h"
#include "presentation/widgets/record_list_model.h"
#include "presentation/widgets/tag_label.h"
#include "presentation/widgets/text_label.h"

#include <QBoxLayout>
#include <QFrame>
#include <QPushButton>

namespace {

constexpr QColor assetCyan = AppColors::argb(0xFF00D2FF);

TextLabel *assetText(TextRole role, const QString &text, QWidget *parent)
{
    auto *label = new TextLabel(role, parent);
    label->setText(text);
    label->setWordWrap(true);
    return label;
}

QWidget *assetIconBox(bool saved, bool canDownload, int size, QWidget *parent)
{
    const QColor color = saved ? AppColors::success : assetCyan;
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
QString assetActionStyle(const QColor &color, const QColor &hover)
{
    return QStringLiteral("QPushButton { %1 color: %2; border: 1px solid %3; border-radius: 8px;"
                          " padding: 10px 14px; background: transparent; text-align: center; }"
                          "QPushButton:hover { background: %4; }"
                          "QPushButton:focus { border: 2px solid %5; padding: 9px 13px; text-align: center; }")
        .arg(cssFont(AppTheme::current().bodyFont(13, 700)), AppColors::css(color), AppColors::css(color),
            AppColors::css(hover), AppColors::css(AppColors::highlight));
}

TagLabel *assetTag(const QString &text, const QColor &color, QWidget *parent)
{
    auto *label = new TagLabel(parent);
    label->setTag(text, TagLabel::Look{color, 0.14, 0.4, 10.5, 700, false, 6, 8, 3});
    return label;
}

} // namespace

ProjectAssetCard::ProjectAssetCard(Host host, QWidget *parent) : LongListRow(parent), m_host(std::move(host))
{
    setProperty("assetCard", true);
    auto *frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
}

void ProjectAssetCard::bind(const QModelIndex &index)
{
    m_asset = recordAt<ProjectAssetModel>(index);
    const Look look = m_host.look ? m_host.look(m_asset) : Look();
    const bool saved = look.savedPath.has_value();
    if (m_savedLook != saved) {
        m_savedLook = saved;
        setStyleSheet(QStringLiteral("ProjectAssetCard { background: %1; border: 1px solid %2; border-radius: 14px; }")
                          .arg(AppColors::css(AppColors::surface),
                              AppColors::css(saved ? AppColors::withOpacity(AppColors::success, 0.55) : AppColors::hairline)));
    }
    setKey(this, QStringLiteral("asset_card_") + m_asset.id());
    // The card's parts differ with the width and the resource's state: they are made anew for the
    // record shown (a few cards at a time, as they scroll into view). The old ones may be handling
    // the click that led here.
    discardWidget(m_content);
    m_content = _buildContent(look, lang::isArabic());
    layout()->addWidget(m_content);
}

QWidget *ProjectAssetCard::_buildAction(const Look &look, bool isAr, QWidget *parent)
{
    const QString &id = m_asset.id();
    if (look.downloading) {
        auto *holder = new QWidget(parent);
        setKey(holder, QStringLiteral("assets_downloading_") + id);
        auto *row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        row->addStretch(1);
        auto *ring = new ProgressRing(22, assetCyan, holder);
        ring->setAccessibleName(lang::pick(isAr, QStringLiteral("Downloading"), QStringLiteral("جارٍ التنزيل")));
        row->addWidget(ring);
        row->addStretch(1);
        return holder;
    }
    auto *button = new QPushButton(parent);
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    button->setSizePolicy(look.narrow ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (look.savedPath) {
        setKey(button, QStringLiteral("assets_open_folder_btn_") + id);
        button->setText(buttonText(lang::pick(isAr, QStringLiteral("Open Folder"), QStringLiteral("فتح المجلد"))));
        button->setIcon(MaterialIcons::icon(u"folder_open", AppColors::success));
        button->setStyleSheet(
            QStringLiteral("QPushButton { %1 color: %2; border: 1px solid %2; border-radius: 8px;"
                           " padding: 10px 14px; background: transparent; }"
                           "QPushButton:hover { background: %3; }")
                .arg(cssFont(AppTheme::current().bodyFont(13, 700)), AppColors::css(AppColors::success),
                    AppColors::css(AppColors::withOpacity(AppColors::success, 0.12))));
        const QString path = *look.savedPath;
        connect(button, &QPushButton::clicked, this, [this, path] {
            if (m_host.openFolder)
                m_host.openFolder(path);
        });
        return button;
    }
    setKey(button, QStringLiteral("assets_download_btn_") + id);
    if (m_asset.canDownload()) {
        button->setText(buttonText(AppLocalizations::text(u"assets_download")));
        button->setIcon(MaterialIcons::icon(u"download", AppColors::white));
        AppTheme::setVariant(button, QStringLiteral("primary"));
        const ProjectAssetModel asset = m_asset;
        connect(button, &QPushButton::clicked, this, [this, asset] {
            if (m_host.download)
                m_host.download(asset);
        });
    } else {
        button->setText(lang::pick(isAr, QStringLiteral("Enrolled Only"), QStringLiteral("مقفل")));
        button->setIcon(MaterialIcons::icon(u"lock", AppColors::textSubtle));
        button->setStyleSheet(assetActionStyle(AppColors::textSubtle, Qt::transparent));
        button->setEnabled(false);
    }
    return button;
}

QWidget *ProjectAssetCard::_buildContent(const Look &look, bool isAr)
{
    const ProjectAssetModel &asset = m_asset;
    const bool saved = look.savedPath.has_value();
    auto *card = new QWidget(this);
    auto *title = new LineClampLabel(look.narrow ? 2 : 3, card);
    setKey(title, QStringLiteral("asset_title_") + asset.id());
    title->setText(asset.title());
    title->setStyleSheet(cssFont(AppTheme::current().headingFont(15, 700)));
    auto *description = assetText(TextRole::BodyMedium, asset.description(), card);

    if (!look.narrow) {
        auto *row = new QHBoxLayout(card);
        row->setContentsMargins(16, 16, 16, 16);
        row->setSpacing(16);
        row->addWidget(assetIconBox(saved, asset.canDownload(), 52, card), 0, Qt::AlignTop);
        auto *column = new QVBoxLayout;
        column->setSpacing(6);
        column->addWidget(title);
        auto *tags = new QHBoxLayout;
        tags->setSpacing(6);
        if (asset.isFreeSample())
            tags->addWidget(assetTag(lang::pick(isAr, QStringLiteral("FREE SAMPLE"), QStringLiteral("عينة مجانية")),
                AppColors::success, card));
        tags->addWidget(assetTag(asset.fileType(), assetCyan, card));
        tags->addStretch(1);
        column->addLayout(tags);
        column->addWidget(description);
        auto *facts = new QHBoxLayout;
        facts->setSpacing(18);
        facts->addWidget(assetText(TextRole::LabelSmall,
            lang::pick(isAr, QStringLiteral("Size: "), QStringLiteral("الحجم: ")) + lang::isolatedLtr(asset.fileSize()),
            card));
        auto *fileName = new ElidingLabel(card);
        fileName->setText(lang::pick(isAr, QStringLiteral("Filename: "), QStringLiteral("اسم الملف: ")) +
            lang::isolatedLtr(AssetDownloadTarget::shownFileName(asset.fileName())));
        AppTheme::setTextRole(fileName, TextRole::LabelSmall);
        facts->addWidget(fileName, 1);
        column->addLayout(facts);
        row->addLayout(column, 1);
        QWidget *action = _buildAction(look, isAr, card);
        action->setFixedWidth(150);
        row->addWidget(action, 0, Qt::AlignVCenter);
        return card;
    }

    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(8);
    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(assetIconBox(saved, asset.canDownload(), 42, card), 0, Qt::AlignTop);
    auto *heading = new QVBoxLayout;
    heading->setSpacing(4);
    heading->addWidget(title);
    auto *kind = new QHBoxLayout;
    kind->addWidget(assetTag(asset.fileType() + QStringLiteral(" • ") + lang::isolatedLtr(asset.fileSize()), assetCyan, card));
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
    column->addWidget(_buildAction(look, isAr, card));
    return card;
}
