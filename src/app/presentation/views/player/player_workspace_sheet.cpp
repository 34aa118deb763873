/*
 * Lays a barrier over the whole page and slides a panel up from the bottom edge, with the borrowed
 * workspace inside it. One animated value, m_risen, drives both the panel's offset in _place() and
 * the barrier's darkness in paintEvent(). The close button, Escape and a press outside the panel
 * all end in dismiss(), which emits closed() once and then schedules deletion. While the sheet is
 * open the workspace is a child of its panel, so the receiver of closed() must reparent it during
 * the signal, or it is destroyed with the sheet.
 */
#include "presentation/views/player/player_workspace_sheet.h"

#include "core/constants/app_colors.h"
#include "core/localization/app_localizations.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/views/player/player_course_workspace.h"
#include "presentation/views/player/player_panel_parts.h"
#include "presentation/widgets/eliding_label.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVariantAnimation>

using namespace Qt::StringLiterals;

PlayerWorkspaceSheet::PlayerWorkspaceSheet(QWidget *page, PlayerCourseWorkspace *workspace)
    : QWidget(page), m_rise(new QVariantAnimation(this))
{
    setObjectName(u"player_workspace_sheet"_s);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);

    m_panel = new QFrame(this);
    m_panel->setObjectName(u"player_workspace_sheet_panel"_s);
    m_panel->setStyleSheet(u"QFrame#player_workspace_sheet_panel { background: %1; border: 1px solid %2;"
                           " border-bottom: none; border-top-left-radius: 16px; border-top-right-radius: 16px; }"_s.arg(
                               AppColors::css(playerpanel::panelBackground), AppColors::css(AppColors::hairline)));
    auto *column = new QVBoxLayout(m_panel);
    column->setContentsMargins(0, 6, 0, 0);
    column->setSpacing(0);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(16, 6, 8, 6);
    m_title = new ElidingLabel(m_panel);
    m_title->setObjectName(u"player_sheet_title"_s);
    m_title->setFont(AppTheme::current().heading(15, 600).font);
    header->addWidget(m_title, 1);
    m_close = new QToolButton(m_panel);
    m_close->setObjectName(u"player_sheet_close_btn"_s);
    m_close->setIcon(MaterialIcons::icon(u"close", AppColors::textPrimary));
    m_close->setIconSize(QSize(22, 22));
    const QString closeText = AppLocalizations::text(u"player_close");
    m_close->setToolTip(closeText);
    m_close->setAccessibleName(closeText);
    connect(m_close, &QToolButton::clicked, this, &PlayerWorkspaceSheet::dismiss);
    header->addWidget(m_close);
    column->addLayout(header);
    m_slot = new QVBoxLayout;
    m_slot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_slot, 1);

    // The page's tab has to be read before setCurrentTab() below replaces it with Chat; pageTab()
    // hands it back when the sheet closes.
    m_pageTab = workspace->currentTab();
    workspace->setParent(m_panel);
    m_slot->addWidget(workspace);
    workspace->setCurrentTab(PlayerCourseWorkspace::ChatTab);
    // Qt hides a widget when setParent() moves it, so it needs an explicit show().
    workspace->show();

    // The sheet belongs to no layout of the page, so it watches the page's resize events to keep
    // covering it.
    page->installEventFilter(this);
    setGeometry(page->rect());
    m_rise->setDuration(riseMs);
    m_rise->setStartValue(0.0);
    m_rise->setEndValue(1.0);
    m_rise->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_rise, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_risen = value.toDouble();
        _place();
    });
    _place();
    show();
    raise();
    m_close->setFocus(Qt::OtherFocusReason);
    m_rise->start();
}

void PlayerWorkspaceSheet::setTitle(const QString &title)
{
    m_title->setText(title);
}

QString PlayerWorkspaceSheet::title() const
{
    return m_title->text();
}

// On a 1280 x 800 page the panel is 680 high (85 %) and 720 wide, at x = 280 and y = 120. A page
// narrower than maxWidth gets a panel of its full width.
QRect PlayerWorkspaceSheet::restingPanelRect() const
{
    const int height = int(std::lround(this->height() * heightFraction));
    const int width = std::min(this->width(), maxWidth);
    return {(this->width() - width) / 2, this->height() - height, width, height};
}

void PlayerWorkspaceSheet::dismiss()
{
    if (m_closing)
        return;
    // Set before anything else, so a second call, even one made from a slot of closed(), returns
    // at once and the signal goes out a single time.
    m_closing = true;
    m_rise->stop();
    hide();
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
    emit closed(); // the page takes its workspace back
    deleteLater();
}

void PlayerWorkspaceSheet::_place()
{
    const QRect resting = restingPanelRect();
    // The offset is the part still to rise: at m_risen 0.5 a 680-high panel sits 340 pixels below
    // its resting place. The update() after it repaints the barrier, whose opacity follows the
    // same value.
    m_panel->setGeometry(resting.translated(0, int(std::lround((1.0 - m_risen) * resting.height()))));
    update();
}

bool PlayerWorkspaceSheet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        _place();
    }
    return QWidget::eventFilter(watched, event);
}

void PlayerWorkspaceSheet::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PlayerWorkspaceSheet::mousePressEvent(QMouseEvent *event)
{
    // A press on the barrier (outside the panel) closes the sheet; nothing reaches the page.
    event->accept();
    // This tests the panel's present geometry, not its resting one, so during the rise a press
    // above the moving edge also dismisses.
    if (!m_panel->geometry().contains(event->position().toPoint()))
        dismiss();
}

void PlayerWorkspaceSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The barrier's opacity runs from 0.05 at the start of the rise to 0.60 at rest.
    painter.fillRect(rect(), AppColors::withOpacity(AppColors::background, 0.55 * m_risen + 0.05));
}
