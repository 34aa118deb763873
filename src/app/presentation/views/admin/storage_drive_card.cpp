/*
 * Shows one stored StorageDrive in widgets that are created once and then refilled. _build() makes
 * the labels, the bar and the chips; _apply() writes colours, fonts and texts at construction, for
 * a changed drive and after a language change; _placeChips() only moves the chips when the width
 * calls for other columns. _build() has to run first, because the other two use its widgets
 * without checking them. The chips are matched by index across the spec table, m_chips and the
 * values in _apply().
 */
#include "presentation/views/admin/storage_drive_card.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/views/admin/admin_console_rules.h"
#include "presentation/views/admin/admin_status_header.h"
#include "presentation/views/admin/storage_usage_bar.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/eliding_label.h"
#include "presentation/widgets/flow_layout.h"
#include "presentation/widgets/tag_label.h"
#include "presentation/widgets/text_label.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString storageCardKey = u"admin_server_storage_drive_card"_s;

// The fixed part of one breakdown chip. `en` and `ar` hold both captions undecoded, so _apply()
// can pick the right one again after each language change; `key` becomes the frame's object name
// and the stem of its labels' names.
struct StorageChipSpec {
    const char *key;
    const char *en;
    const char *ar;
    quint32 color;
    const char16_t *icon;
};

// The order must match `values` in _apply(), which supplies the figure for the same index; moving
// an entry here alone would put a figure under the wrong caption.
const StorageChipSpec storageChipSpecs[4] = {
    {"admin_storage_chip_hls", "HLS Converted Videos", "فيديوهات HLS المحوّلة", 0xFF10B981, u"play_circle"},
    {"admin_storage_chip_raw", "Raw Uploads & Trailers", "الرفع الخام والترويجي", 0xFF00D2FF, u"file_upload"},
    {"admin_storage_chip_resources", "Course Resources & Files", "مصادر وملفات المشاريع", 0xFFFFC107, u"view_in_ar"},
    {"admin_storage_chip_system", "System & Other", "النظام وملفات أخرى", 0xFFCBD5E1, u"dns"},
};

// A text the server wrote, kept in its own direction inside an Arabic line.
QString storageServerText(const QString &text)
{
    return lang::isArabic() ? lang::isolatedLtr(text) : text;
}

} // namespace

// _apply() runs here with a default-constructed drive, so the card is styled and has its texts
// before setDrive() is first called.
StorageDriveCard::StorageDriveCard(QWidget *parent) : QFrame(parent)
{
    setObjectName(storageCardKey);
    _build();
    _apply();
}

void StorageDriveCard::_build()
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(14);

    // The shared builder returns the header's layout with its labels. The card keeps the labels
    // for _apply(), appends the percentage and then places the layout in its own column.
    const AdminStatusHeader head = AdminStatusHeader::build(this, u"admin_storage"_s, u"admin_storage_capacity"_s);
    auto *header = head.layout;
    m_iconTile = head.iconTile;
    m_title = head.title;
    m_pill = head.pill;
    m_capacity = head.line;

    m_percent = new QLabel(this);
    m_percent->setObjectName(u"admin_storage_percent"_s);
    // Plain text keeps a label from reading markup in its string; the figures and chip values
    // below, which come from the drive's data, are set the same way.
    m_percent->setTextFormat(Qt::PlainText);
    header->addWidget(m_percent, 0, Qt::AlignVCenter);
    column->addLayout(header);

    m_bar = new StorageUsageBar(this);
    m_bar->setObjectName(u"admin_storage_bar"_s);
    column->addWidget(m_bar);

    // The figures and the chips share this one container, so a single setVisible() in _apply()
    // shows or hides them together.
    m_details = new QWidget(this);
    m_details->setObjectName(u"admin_storage_details"_s);
    auto *details = new QVBoxLayout(m_details);
    details->setContentsMargins(0, 0, 0, 0);
    details->setSpacing(14);
    auto *figures = new QWidget(m_details);
    auto *figureFlow = new FlowLayout(figures, 18, 6);
    figureFlow->setContentsMargins(0, 0, 0, 0);
    m_used = new QLabel(figures);
    m_used->setObjectName(u"admin_storage_used"_s);
    m_free = new QLabel(figures);
    m_free->setObjectName(u"admin_storage_free"_s);
    m_total = new QLabel(figures);
    m_total->setObjectName(u"admin_storage_total"_s);
    for (QLabel *label : {m_used, m_free, m_total}) {
        label->setTextFormat(Qt::PlainText);
        figureFlow->addWidget(label);
    }
    details->addWidget(figures);
    m_chipGrid = new QGridLayout;
    m_chipGrid->setHorizontalSpacing(12);
    m_chipGrid->setVerticalSpacing(12);
    // The chips get their frame, icon and colours here once; captions, values and fonts follow in
    // _apply(). They join the grid only in _placeChips().
    for (std::size_t i = 0; i < m_chips.size(); ++i) {
        const StorageChipSpec &spec = storageChipSpecs[i];
        m_chips[i] = _buildStorageBreakdownChip(
            QString::fromLatin1(spec.key), AppColors::argb(spec.color), QString::fromUtf16(spec.icon));
    }
    details->addLayout(m_chipGrid);
    column->addWidget(m_details);
    // Needs the grid and all four chips, so it comes last.
    _placeChips();
}

// Builds one chip and returns pointers to its parts. The frame is a child of m_details and the
// parts are children of the frame, so Qt's parent chain owns them and copying a Chip copies no
// widget.
StorageDriveCard::Chip StorageDriveCard::_buildStorageBreakdownChip(
    const QString &key, const QColor &color, const QString &icon)
{
    Chip chip;
    chip.frame = new QFrame(m_details);
    chip.frame->setObjectName(key);
    // QLabel derives from QFrame, so a plain QFrame rule would draw the border around the labels
    // inside as well; the object name limits it to the chip's frame.
    chip.frame->setStyleSheet(u"QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 10px; }"_s.arg(
        key, AppColors::css(AppColors::argb(0xFF090B10)), AppColors::css(AppColors::withOpacity(color, 0.30))));
    auto *row = new QHBoxLayout(chip.frame);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    chip.icon = new QLabel(chip.frame);
    MaterialIcons::setOn(chip.icon, icon, 20, color);
    // The icon is decoration beside a caption that already names the chip.
    accessibility::hideFromScreenReaders(chip.icon);
    row->addWidget(chip.icon, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    chip.caption = new ElidingLabel(chip.frame);
    chip.caption->setObjectName(key + u"_caption"_s);
    chip.caption->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(AppColors::textSubtle)));
    chip.value = new QLabel(chip.frame);
    chip.value->setObjectName(key + u"_value"_s);
    chip.value->setTextFormat(Qt::PlainText);
    chip.value->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(color)));
    texts->addWidget(chip.caption);
    texts->addWidget(chip.value);
    // The stretch gives the texts all the width that the icon leaves.
    row->addLayout(texts, 1);
    return chip;
}

void StorageDriveCard::setDrive(const StorageDrive &drive)
{
    // An equal drive needs no restyling. A language change calls _apply() directly, since this
    // check would stop it while the drive stays the same.
    if (drive == m_drive)
        return;
    m_drive = drive;
    _apply();
}

// Rewrites everything that depends on the drive, the language or the theme, whichever of them
// changed. It may run any number of times, because it only sets properties and creates no widgets.
void StorageDriveCard::_apply()
{
    const AppTheme &theme = AppTheme::current();
    const StorageDrive &d = m_drive;
    const QColor level = adminconsole::driveLevelColor(d.usedPercent());
    const bool capacity = d.hasCapacity();

    // Limited by object name for the same reason as the chips: the labels inside are QFrames too.
    setStyleSheet(u"QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 14px; }"_s.arg(storageCardKey,
        AppColors::css(AppColors::argb(0xFF0F131A)), AppColors::css(AppColors::withOpacity(level, 0.40))));
    MaterialIcons::setOn(m_iconTile, u"storage", 22, level);
    m_iconTile->setFixedSize(44, 44);
    m_iconTile->setStyleSheet(
        u"QLabel { background: %1; border-radius: 12px; }"_s.arg(AppColors::css(AppColors::withOpacity(level, 0.14))));

    m_title->setStyleSheet(
        u"color: %1; %2"_s.arg(AppColors::css(AppColors::white), cssFont(theme.headingFont(15, 700))));
    // Only the mount label is isolated, so in Arabic it keeps its own direction while the words
    // around it run right to left.
    m_title->setText(
        lang::pick(u"Server Storage Drive ("_s, u"قرص تخزين الخادم ("_s) + storageServerText(d.mountLabel()) + u")"_s);
    m_pill->setTag(adminconsole::drivePillText(adminconsole::drivePill(d)),
        TagLabel::Look{level, 0.14, 0.40, 9.5, 700, true, 10, 8, 2});
    m_capacity->setStyleSheet(
        u"color: %1; %2"_s.arg(AppColors::css(AppColors::textSecondary), cssFont(theme.bodyFont(12.5))));
    // With a free text of "120 GB" and a total of "500 GB" the line reads "120 GB free of 500 GB";
    // without a capacity the waiting text takes its place.
    m_capacity->setText(capacity
            ? storageServerText(d.freeText()) + lang::pick(u" free of "_s, u" متاح من أصل "_s) +
                storageServerText(d.totalText())
            : lang::pick(u"Fetching live server disk capacity..."_s, u"جارٍ جلب سعة قرص الخادم المباشرة..."_s));
    m_percent->setVisible(capacity);
    m_percent->setText(adminconsole::percentText(d.usedPercent()));
    m_percent->setFont(theme.labelFont(22, 800));
    m_percent->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(level)));
    m_bar->setFill(d.fillFraction(), level);

    // Without a capacity the texts below are still written, but stay out of sight with their
    // container.
    m_details->setVisible(capacity);
    const QFont figureFont = theme.bodyFont(12.5, 500);
    m_used->setFont(figureFont);
    m_used->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(AppColors::withOpacity(AppColors::white, 0.70))));
    m_used->setText(lang::pick(u"Used: "_s, u"المستخدم: "_s) + storageServerText(d.usedText()));
    m_free->setFont(theme.bodyFont(12.5, 700));
    m_free->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(AppColors::argb(0xFF10B981))));
    m_free->setText(lang::pick(u"Free: "_s, u"المتاح: "_s) + storageServerText(d.freeText()));
    m_total->setFont(figureFont);
    m_total->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(AppColors::textSubtle)));
    m_total->setText(lang::pick(u"Total: "_s, u"السعة الكلية: "_s) + storageServerText(d.totalText()));
    // Same order as storageChipSpecs: videos, raw uploads, resources, system.
    const QString values[4] = {d.hlsVideosText(), d.rawUploadsText(), d.resourcesText(), d.systemOtherText()};
    for (std::size_t i = 0; i < m_chips.size(); ++i) {
        m_chips[i].caption->setFont(theme.bodyFont(11));
        m_chips[i].caption->setText(
            lang::pick(QString::fromUtf8(storageChipSpecs[i].en), QString::fromUtf8(storageChipSpecs[i].ar)));
        m_chips[i].value->setFont(theme.labelFont(13, 700));
        m_chips[i].value->setText(values[i]);
    }
}

// Chooses 4, 2 or 1 columns from the card's width and moves the chips only when that number
// changes, so most steps of a resize cost nothing.
void StorageDriveCard::_placeChips()
{
    // 40 is the left and right margin of 20 each, set in _build().
    const int available = width() - 40;
    // A card 800 wide has 760 available and gets 4 columns, 799 gets 2, 420 still gets 2 and 419
    // gets 1.
    const int columns = available >= 760 ? 4 : (available >= 380 ? 2 : 1);
    // m_chipColumns starts at 0, a number never chosen above, so the first call always places the
    // chips.
    if (columns == m_chipColumns)
        return;
    m_chipColumns = columns;
    // removeWidget() only takes the frame out of the layout; it stays alive as a child of
    // m_details and is added again below.
    for (const Chip &chip : m_chips)
        m_chipGrid->removeWidget(chip.frame);
    // A grid keeps the stretch of a column that has become empty, so unused columns are set back
    // to 0; otherwise they would go on taking a share of the width.
    for (int i = 0; i < 4; ++i)
        m_chipGrid->setColumnStretch(i, i < columns ? 1 : 0);
    // Fills row by row: with 2 columns the chip at index 3 lands in row 1, column 1.
    for (std::size_t i = 0; i < m_chips.size(); ++i)
        m_chipGrid->addWidget(m_chips[i].frame, int(i) / columns, int(i) % columns);
}

void StorageDriveCard::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    _placeChips();
}

void StorageDriveCard::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    // The drive is unchanged here; only its texts have to be picked again in the new language.
    if (event->type() == QEvent::LanguageChange)
        _apply();
}
