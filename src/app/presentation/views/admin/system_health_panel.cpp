/*
 * Turns a SystemHealth into a framed panel with a status pill, an explanation and either tiles or
 * a hint. _build makes the lasting widgets once and has to run before _apply, which writes to
 * them. setHealth stores new data in m_health, and _apply then redraws the whole panel from it,
 * replacing the old tiles with new ones from _buildCheckTile. A language change takes the same
 * path with the data already held.
 */
#include "presentation/views/admin/system_health_panel.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/views/admin/admin_console_rules.h"
#include "presentation/views/admin/admin_status_header.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/discard.h"
#include "presentation/widgets/eliding_label.h"
#include "presentation/widgets/flow_layout.h"
#include "presentation/widgets/tag_label.h"
#include "presentation/widgets/text_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Used as the panel's object name and as the id in its style sheet; the two must match, or the
// background and border are lost.
const QString healthPanelKey = u"admin_system_health_panel"_s;

} // namespace

SystemHealthPanel::SystemHealthPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(healthPanelKey);
    _build();
    _apply();
}

void SystemHealthPanel::_build()
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 20);
    column->setSpacing(16);

    // The header's widgets are made elsewhere; the pointers are kept because _apply sets their
    // texts and colours each time.
    const AdminStatusHeader head = AdminStatusHeader::build(this, u"admin_health"_s, u"admin_health_explanation"_s);
    auto *header = head.layout;
    m_iconTile = head.iconTile;
    m_title = head.title;
    m_pill = head.pill;
    m_explanation = head.line;
    column->addLayout(header);

    m_unavailable = new TextLabel(this);
    m_unavailable->setObjectName(u"admin_health_unavailable"_s);
    m_unavailable->setWordWrap(true);
    column->addWidget(m_unavailable);
    m_tiles = new QWidget(this);
    m_tiles->setObjectName(u"admin_health_checks"_s);
    m_tileFlow = new FlowLayout(m_tiles, 12, 12);
    m_tileFlow->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_tiles);
}

void SystemHealthPanel::setHealth(const SystemHealth &health)
{
    // Equal data stops here, so a refresh that brings nothing new does not rebuild the tiles.
    if (health == m_health)
        return;
    m_health = health;
    _apply();
}

void SystemHealthPanel::_apply()
{
    const AppTheme &theme = AppTheme::current();
    const QString overall = m_health.overallStatus().toUpper();
    // One tone, taken from the overall status, colours the panel's border, the icon with its
    // background and the pill.
    const QColor tone = adminconsole::healthColor(overall);
    // The id limits the rule to the panel itself. A plain QFrame rule would also draw the border
    // round the labels inside, since QLabel is a QFrame.
    setStyleSheet(u"QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 14px; }"_s.arg(healthPanelKey,
        AppColors::css(AppColors::argb(0xFF0F131A)), AppColors::css(AppColors::withOpacity(tone, 0.35))));
    MaterialIcons::setOn(m_iconTile, u"monitor_heart", 22, tone);
    m_iconTile->setFixedSize(44, 44);
    m_iconTile->setStyleSheet(
        u"QLabel { background: %1; border-radius: 12px; }"_s.arg(AppColors::css(AppColors::withOpacity(tone, 0.14))));
    m_title->setStyleSheet(
        u"color: %1; %2"_s.arg(AppColors::css(AppColors::white), cssFont(theme.headingFont(15, 700))));
    m_title->setText(
        lang::pick(u"Infrastructure & Production Readiness Telemetry"_s, u"قياس جاهزية الإنتاج وصحة البنية التحتية"_s));
    m_pill->setTag(lang::pick(u"STATUS: "_s, u"الحالة: "_s) + adminconsole::healthStatusLabel(overall),
        TagLabel::Look{tone, 0.14, 0.40, 9.5, 700, true, 10, 8, 2});
    m_explanation->setStyleSheet(
        u"color: %1; %2"_s.arg(AppColors::css(AppColors::textSecondary), cssFont(theme.bodyFont(12.5))));
    m_explanation->setText(lang::pick(
        u"Live preflight audit for MEPS Gateway, Private/Cloud Storage, Queue Worker, and FFmpeg HLS Encoder."_s,
        u"فحص جاهزية مباشر لبوابة الدفع MEPS، والتخزين الخاص والسحابي، وعامل الطوابير، ومُرمّز FFmpeg HLS."_s));

    // The hint and the tile area take turns: exactly one of them is set visible, depending on
    // whether there are checks.
    const bool empty = m_health.checks().empty();
    m_unavailable->setVisible(empty);
    m_unavailable->setStyleSheet(
        u"color: %1; %2"_s.arg(AppColors::css(AppColors::textMuted), cssFont(theme.bodyFont(12.5))));
    m_unavailable->setText(lang::pick(
        u"Health telemetry unavailable. Click \"Refresh Live Data\" to query /api/admin/system-health."_s,
        u"بيانات صحة النظام غير متاحة حالياً. اضغط «تحديث البيانات المباشرة» للاستعلام عن /api/admin/system-health."_s));
    m_tiles->setVisible(!empty);
    // takeAt hands over the layout item, and deleting an item leaves its widget alive. So the tile
    // is discarded first, while the item still knows it, and then the item is deleted.
    while (QLayoutItem *item = m_tileFlow->takeAt(0)) {
        discardWidget(item->widget());
        delete item;
    }
    for (const HealthCheck &check : m_health.checks())
        m_tileFlow->addWidget(_buildCheckTile(check));
}

// Makes one tile as a child of m_tiles; the caller places it in the flow. The check's key names
// the parts: "queue" gives admin_health_check_queue for the tile, and the same with _label,
// _status and _detail for its texts.
QFrame *SystemHealthPanel::_buildCheckTile(const HealthCheck &check)
{
    const AppTheme &theme = AppTheme::current();
    const QString key = u"admin_health_check_"_s + check.key;
    const QString status = check.status.toLower();
    const QColor tone = adminconsole::healthColor(status);
    auto *tile = new QFrame(m_tiles);
    tile->setObjectName(key);
    // With the width fixed, a long detail text wraps and makes the tile taller, not wider.
    tile->setFixedWidth(tileWidth);
    tile->setStyleSheet(u"QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }"_s.arg(
        key, AppColors::css(AppColors::argb(0xFF090B10)), AppColors::css(AppColors::withOpacity(tone, 0.35))));
    auto *column = new QVBoxLayout(tile);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(6);
    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    auto *label = new ElidingLabel(tile);
    label->setObjectName(key + u"_label"_s);
    label->setFont(theme.bodyFont(13, 700));
    label->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(AppColors::white)));
    label->setText(check.label);
    auto *word = new QLabel(tile);
    word->setObjectName(key + u"_status"_s);
    // Plain text, so that a status containing markup characters is shown literally.
    word->setTextFormat(Qt::PlainText);
    word->setFont(theme.labelFont(10.5, 700));
    word->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(tone)));
    word->setText(adminconsole::healthStatusLabel(status));
    // The label gets all the spare width and the status word keeps its own size. Together they
    // have at most 320 - 14 - 14 - 8 = 284 pixels.
    top->addWidget(label, 1);
    top->addWidget(word, 0, Qt::AlignVCenter);
    column->addLayout(top);
    auto *detail = new TextLabel(tile);
    detail->setObjectName(key + u"_detail"_s);
    detail->setWordWrap(true);
    detail->setStyleSheet(
        u"color: %1; %2"_s.arg(AppColors::css(AppColors::textSecondary), cssFont(theme.bodyFont(12))));
    detail->setText(check.detail);
    column->addWidget(detail);
    return tile;
}

void SystemHealthPanel::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    // Texts are picked when _apply runs, so a new language needs another run. The style changes
    // that _apply itself causes arrive here too, and this test keeps them from starting it again.
    if (event->type() == QEvent::LanguageChange)
        _apply();
}
