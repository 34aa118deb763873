/*
 * Shows one project asset as a list row that can be bound to one record after another. bind takes
 * the record and the host's look for it, gathers in a MakeUp what decides which widgets exist, and
 * has _buildContent make them anew only when that differs from the last one. _fill then writes the
 * texts and keys of the record, through the label pointers the build left, so it must come second.
 * Presses go out through the host's callbacks and read the members at that moment, not the values
 * of the build.
 */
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

// The saved state wins over canDownload, for the colour as well as the glyph. The glyph takes half
// the box: 26 in a box of 52, 21 in one of 42.
QWidget *assetIconBox(bool saved, bool canDownload, int size, QWidget *parent)
{
    const QColor color = saved ? AppColors::success : assetCyan;
    auto *box = new QFrame(parent);
    box->setObjectName(QStringLiteral("asset_icon_box"));
    box->setFixedSize(size, size);
    // Selecting by object name keeps the background and radius off other frames nested in the box.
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
    // The focus border is one pixel thicker and the padding one pixel smaller, 1 + 10 = 2 + 9 and
    // 1 + 14 = 2 + 13, so the text does not shift when the focus arrives.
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

// The outer layout stays empty until the first bind adds the content, which brings its own
// margins; hence the zero margins here.
ProjectAssetCard::ProjectAssetCard(Host host, QWidget *parent) : LongListRow(parent), m_host(std::move(host))
{
    setProperty("assetCard", true);
    auto *frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
}

void ProjectAssetCard::bind(const QModelIndex &index)
{
    m_asset = recordAt<ProjectAssetModel>(index);
    // A host without a look callback gets the default Look.
    const Look look = m_host.look ? m_host.look(m_asset) : Look();
    m_savedPath = look.savedPath;
    // Holds each condition that _buildContent and _buildAction branch on. A new condition there
    // must be added here too, or a row bound to another record would keep widgets that do not fit
    // it. The language belongs to it because button and tag texts are set at build time.
    const MakeUp makeUp{.narrow = look.narrow,
        .saved = look.savedPath.has_value(),
        .downloading = look.downloading,
        .canDownload = m_asset.canDownload(),
        .freeSample = m_asset.isFreeSample(),
        .arabic = lang::isArabic()};
    // Tracked apart from the make-up, because setting a style sheet makes Qt restyle the card and
    // its children; a change of width or language alone does not need that.
    if (m_savedLook != makeUp.saved) {
        m_savedLook = makeUp.saved;
        setStyleSheet(QStringLiteral("ProjectAssetCard { background: %1; border: 1px solid %2; border-radius: 14px; }")
                          .arg(AppColors::css(AppColors::surface),
                              AppColors::css(makeUp.saved ? AppColors::withOpacity(AppColors::success, 0.55)
                                                          : AppColors::hairline)));
    }
    if (m_makeUp != makeUp) {
        // Other parts for this record (the width, the resource's state or the language changed).
        // The old ones may be handling the click that led here.
        discardWidget(m_content);
        // Replaces the label and action pointers as well, which until here still point into the
        // discarded content.
        m_content = _buildContent(makeUp);
        layout()->addWidget(m_content);
        m_makeUp = makeUp;
    }
    // Runs at each bind, also when the widgets were kept: two downloadable records with equal
    // flags share the widgets and differ only in what is written here.
    _fill(makeUp);
}

// Expects the widgets to have been built for this same make-up, since the narrow layout has no
// m_size to write to.
void ProjectAssetCard::_fill(const MakeUp &makeUp)
{
    const ProjectAssetModel &asset = m_asset;
    const QString &id = asset.id();
    const bool isAr = makeUp.arabic;
    setKey(this, QStringLiteral("asset_card_") + id);
    setKey(m_title, QStringLiteral("asset_title_") + id);
    m_title->setText(asset.title());
    m_description->setText(asset.description());
    const QString shownName = lang::isolatedLtr(AssetDownloadTarget::shownFileName(asset.fileName()));
    if (makeUp.narrow) {
        // The size joins the type in the tag, as in "ZIP • 12 MB". Passing the tag's own look back
        // changes the text alone.
        m_kind->setTag(asset.fileType() + QStringLiteral(" • ") + lang::isolatedLtr(asset.fileSize()), m_kind->look());
        m_fileName->setText(lang::pick(isAr, QStringLiteral("File: "), QStringLiteral("الملف: ")) + shownName);
    } else {
        m_kind->setTag(asset.fileType(), m_kind->look());
        m_size->setText(lang::pick(isAr, QStringLiteral("Size: "), QStringLiteral("الحجم: ")) +
                        lang::isolatedLtr(asset.fileSize()));
        m_fileName->setText(lang::pick(isAr, QStringLiteral("Filename: "), QStringLiteral("اسم الملف: ")) + shownName);
    }
    // Tests in the same order as _buildAction, so that the key fits the control that was built.
    // The last branch also covers the locked button.
    if (makeUp.downloading)
        setKey(m_action, QStringLiteral("assets_downloading_") + id);
    else if (makeUp.saved)
        setKey(m_action, QStringLiteral("assets_open_folder_btn_") + id);
    else
        setKey(m_action, QStringLiteral("assets_download_btn_") + id);
}

// Makes the one control that fits the state, tested in the order downloading, saved, downloadable,
// locked. A saved asset can therefore be opened even when canDownload is false. The caller places
// the result in its layout.
QWidget *ProjectAssetCard::_buildAction(const MakeUp &makeUp, QWidget *parent)
{
    const bool isAr = makeUp.arabic;
    if (makeUp.downloading) {
        auto *holder = new QWidget(parent);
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
    // Keeps Enter in a surrounding dialog from pressing the button.
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    // A narrow card lets the button fill its width; the wide one fixes the width itself after the
    // build.
    button->setSizePolicy(makeUp.narrow ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (makeUp.saved) {
        button->setText(buttonText(lang::pick(isAr, QStringLiteral("Open Folder"), QStringLiteral("فتح المجلد"))));
        button->setIcon(MaterialIcons::icon(u"folder_open", AppColors::success));
        button->setStyleSheet(
            QStringLiteral("QPushButton { %1 color: %2; border: 1px solid %2; border-radius: 8px;"
                           " padding: 10px 14px; background: transparent; }"
                           "QPushButton:hover { background: %3; }")
                .arg(cssFont(AppTheme::current().bodyFont(13, 700)), AppColors::css(AppColors::success),
                    AppColors::css(AppColors::withOpacity(AppColors::success, 0.12))));
        // The folder of the record shown when it is pressed.
        connect(button, &QPushButton::clicked, this, [this] {
            // Without a callback or a saved path the press does nothing.
            if (m_host.openFolder && m_savedPath)
                m_host.openFolder(*m_savedPath);
        });
        return button;
    }
    if (makeUp.canDownload) {
        button->setText(buttonText(AppLocalizations::text(u"assets_download")));
        button->setIcon(MaterialIcons::icon(u"download", AppColors::white));
        AppTheme::setVariant(button, QStringLiteral("primary"));
        connect(button, &QPushButton::clicked, this, [this] {
            // A press counts only while the row is bound, because m_asset keeps the last record it
            // was given.
            if (m_host.download && boundRow() >= 0) {
                const ProjectAssetModel asset = m_asset; // the call may bind the row anew
                m_host.download(asset);
            }
        });
    } else {
        button->setText(lang::pick(isAr, QStringLiteral("Enrolled Only"), QStringLiteral("مقفل")));
        button->setIcon(MaterialIcons::icon(u"lock", AppColors::textSubtle));
        // The hover colour equals the resting background, so the locked button does not react to
        // the pointer.
        button->setStyleSheet(assetActionStyle(AppColors::textSubtle, Qt::transparent));
        button->setEnabled(false);
    }
    return button;
}

// Makes the content for one make-up as children of a new widget and leaves in the members the
// parts that _fill writes to. Those labels start empty. The wide layout puts icon, texts and
// action side by side; the narrow one stacks them.
QWidget *ProjectAssetCard::_buildContent(const MakeUp &makeUp)
{
    const bool isAr = makeUp.arabic;
    auto *card = new QWidget(this);
    m_title = new LineClampLabel(makeUp.narrow ? 2 : 3, card);
    m_title->setStyleSheet(cssFont(AppTheme::current().headingFont(15, 700)));
    m_description = assetText(TextRole::BodyMedium, QString(), card);
    m_kind = assetTag(QString(), assetCyan, card);
    m_fileName = new ElidingLabel(card);
    AppTheme::setTextRole(m_fileName, TextRole::LabelSmall);
    // Only the wide layout makes this label; the reset drops the pointer to the one in the
    // discarded content.
    m_size = nullptr;

    if (!makeUp.narrow) {
        auto *row = new QHBoxLayout(card);
        row->setContentsMargins(16, 16, 16, 16);
        row->setSpacing(16);
        row->addWidget(assetIconBox(makeUp.saved, makeUp.canDownload, 52, card), 0, Qt::AlignTop);
        auto *column = new QVBoxLayout;
        column->setSpacing(6);
        column->addWidget(m_title);
        auto *tags = new QHBoxLayout;
        tags->setSpacing(6);
        if (makeUp.freeSample)
            tags->addWidget(assetTag(lang::pick(isAr, QStringLiteral("FREE SAMPLE"), QStringLiteral("عينة مجانية")),
                AppColors::success, card));
        tags->addWidget(m_kind);
        // The stretch takes the spare width, so the tags keep their natural size at the leading
        // edge.
        tags->addStretch(1);
        column->addLayout(tags);
        column->addWidget(m_description);
        auto *facts = new QHBoxLayout;
        facts->setSpacing(18);
        m_size = assetText(TextRole::LabelSmall, QString(), card);
        facts->addWidget(m_size);
        // The file name gets the width the size leaves over, and is elided when that is too
        // little.
        facts->addWidget(m_fileName, 1);
        column->addLayout(facts);
        row->addLayout(column, 1);
        m_action = _buildAction(makeUp, card);
        // One width for button and progress ring alike, so the text column does not change width
        // when a download starts or ends.
        m_action->setFixedWidth(150);
        row->addWidget(m_action, 0, Qt::AlignVCenter);
        return card;
    }

    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(8);
    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(assetIconBox(makeUp.saved, makeUp.canDownload, 42, card), 0, Qt::AlignTop);
    auto *heading = new QVBoxLayout;
    heading->setSpacing(4);
    heading->addWidget(m_title);
    // A row of its own with a stretch keeps the tag from being drawn out to the full width of the
    // heading.
    auto *kind = new QHBoxLayout;
    kind->addWidget(m_kind);
    kind->addStretch(1);
    heading->addLayout(kind);
    top->addLayout(heading, 1);
    column->addLayout(top);
    column->addWidget(m_description);
    column->addWidget(m_fileName);
    m_action = _buildAction(makeUp, card);
    column->addWidget(m_action);
    return card;
}
