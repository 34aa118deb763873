/*
 * Builds the whole card once in the constructor and keeps pointers to the labels and buttons that
 * change later. _applyTexts() holds the translated texts and the fonts; the constructor,
 * setNarrow() and a language change all run it, so a new text belongs there and not in the
 * constructor. setSignedIn() swaps two buttons that both exist from the start, and setNarrow()
 * switches margins and headline size. The background and border are painted by hand in
 * paintEvent(), with the same corner radius as the shadow set in the constructor.
 */
#include "presentation/views/home/home_hero_card.h"

#include "core/constants/app_colors.h"
#include "core/localization/app_localizations.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/decorations.h"
#include "presentation/widgets/flow_layout.h"
#include "presentation/widgets/text_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr QColor launchRed = AppColors::argb(0xFFFF2A4B);
constexpr int radius = 20;

// Makes a button without text or icon; the caller adds the icon and _applyTexts() the text. The
// action is copied into the click handler, so changing m_actions afterwards would not reach a
// button already made. An empty action is allowed and makes the click do nothing.
QPushButton *heroButton(QWidget *parent, const QString &key, const std::function<void()> &action)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(key);
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    QObject::connect(button, &QPushButton::clicked, parent, [action] {
        if (action)
            action();
    });
    return button;
}

} // namespace

HomeHeroCard::HomeHeroCard(Actions actions, QWidget *parent) : QFrame(parent), m_actions(std::move(actions))
{
    setObjectName(u"home_hero_card"_s);
    AppTheme::addElevation(this, 10, QColor(0, 0, 0, 140), radius);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(32, 30, 32, 26);
    column->setSpacing(16);

    // The chip: a school icon and the workstation badge, tinted in the accent colour.
    auto *chip = new QFrame(this);
    chip->setObjectName(u"home_hero_chip"_s);
    // The selector names the chip itself because QLabel derives from QFrame: a bare QFrame rule
    // would draw the same border around the icon and the badge text inside. The name in the rule
    // has to match the object name set above.
    chip->setStyleSheet(u"QFrame#home_hero_chip { background: %1; border: 1px solid %2; border-radius: 14px; }"_s.arg(
        AppColors::css(AppColors::withOpacity(AppColors::highlight, 0.12)),
        AppColors::css(AppColors::withOpacity(AppColors::highlight, 0.35))));
    auto *chipRow = new QHBoxLayout(chip);
    chipRow->setContentsMargins(10, 5, 12, 5);
    chipRow->setSpacing(6);
    chipRow->addWidget(decorativeGlyph(chip, u"school", 15, AppColors::highlight));
    m_chipText = new QLabel(chip);
    m_chipText->setObjectName(u"home_hero_badge"_s);
    m_chipText->setTextFormat(Qt::PlainText);
    chipRow->addWidget(m_chipText);
    column->addWidget(chip, 0, Qt::AlignLeading);

    m_title = new TextLabel(TextRole::DisplayLarge, this);
    m_title->setObjectName(u"home_hero_title"_s);
    m_title->setWordWrap(true);
    accessibility::markAsHeading(m_title);
    column->addWidget(m_title);

    m_description = new TextLabel(TextRole::BodyLarge, this);
    m_description->setObjectName(u"home_hero_description"_s);
    m_description->setWordWrap(true);
    m_description->setMaximumWidth(820);
    m_description->setStyleSheet(u"color: %1;"_s.arg(AppColors::css(AppColors::textSecondary)));
    // At most 820 wide from the leading edge; a row (not an alignment) keeps its height for width.
    auto *descriptionRow = new QHBoxLayout;
    descriptionRow->setContentsMargins(0, 0, 0, 0);
    descriptionRow->addWidget(m_description, 1);
    descriptionRow->addStretch(0);
    column->addLayout(descriptionRow);

    auto *buttons = new QWidget(this);
    auto *buttonFlow = new FlowLayout(buttons, 12, 12);
    buttonFlow->setContentsMargins(0, 4, 0, 0);
    m_launchCatalog = heroButton(buttons, u"home_launch_catalog_btn"_s, m_actions.openCatalog);
    m_launchCatalog->setIcon(MaterialIcons::icon(u"explore", AppColors::white));
    // The focus border must not change the button's size. Without focus the padding is 14 by 22
    // and there is no border; with focus a border of 2 plus a padding of 12 by 20 gives the same
    // 14 by 22. Change these numbers together.
    m_launchCatalog->setStyleSheet(
        u"QPushButton { background: %1; color: white; border: none; padding: 14px 22px; }"
        " QPushButton:hover { background: %2; }"
        " QPushButton:focus { border: 2px solid %3; padding: 12px 20px; }"_s.arg(
            AppColors::css(launchRed), AppColors::css(launchRed.lighter(112)), AppColors::css(AppColors::highlight)));
    AppTheme::addElevation(
        m_launchCatalog, AppTheme::filledButtonElevation, AppTheme::filledButtonShadow(), AppTheme::buttonCornerRadius);
    m_signIn = heroButton(buttons, u"home_sign_in_btn"_s, m_actions.signIn);
    m_signIn->setIcon(MaterialIcons::icon(u"login", AppColors::textPrimary));
    m_startWatching = heroButton(buttons, u"home_start_watching_btn"_s, m_actions.startWatching);
    m_startWatching->setIcon(MaterialIcons::icon(u"play_circle", AppColors::success));
    m_startWatching->setStyleSheet(u"QPushButton { border: 1px solid %1; }"
                                   " QPushButton:focus { border: 2px solid %2; }"_s.arg(
                                       AppColors::css(AppColors::success), AppColors::css(AppColors::highlight)));
    buttonFlow->addWidget(m_launchCatalog);
    buttonFlow->addWidget(m_signIn);
    buttonFlow->addWidget(m_startWatching);
    column->addWidget(buttons);

    column->addWidget(hairlineDivider(this));
    auto *metrics = new QWidget(this);
    auto *metricFlow = new FlowLayout(metrics, 24, 8);
    metricFlow->setContentsMargins(0, 0, 0, 0);
    // Both calls fill in m_tracks and m_quality, which the next lines name and _applyTexts() uses
    // without a null check, so they have to run before either.
    metricFlow->addWidget(_buildHeroMetric(u"timeline"_s, AppColors::highlight, &m_tracks));
    metricFlow->addWidget(_buildHeroMetric(u"hd"_s, AppColors::white, &m_quality));
    m_tracks->setObjectName(u"home_hero_stat_tracks"_s);
    m_quality->setObjectName(u"home_hero_stat_quality"_s);
    column->addWidget(metrics);

    // Starts in the guest state, so the two account buttons are not both visible before the owner
    // reports who is signed in.
    setSignedIn(false);
    _applyTexts();
}

// Returns the icon and label as one widget, so the flow layout wraps them together, and hands the
// still empty label back through text. The pointer must not be null; the label belongs to the
// returned widget.
QWidget *HomeHeroCard::_buildHeroMetric(const QString &icon, const QColor &color, TextLabel **text)
{
    auto *metric = new QWidget(this);
    auto *row = new QHBoxLayout(metric);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(decorativeGlyph(metric, icon, 15, color));
    *text = new TextLabel(metric);
    row->addWidget(*text);
    return metric;
}

// Exactly one of the two buttons is visible after this call. The catalogue button is left alone,
// as it serves both guests and signed-in users.
void HomeHeroCard::setSignedIn(bool signedIn)
{
    m_signIn->setVisible(!signedIn);
    m_startWatching->setVisible(signedIn);
}

void HomeHeroCard::setNarrow(bool narrow)
{
    // Repeated calls with the same value stop here, which spares a new layout and new style sheets
    // when this is called on every resize.
    if (narrow == m_narrow)
        return;
    m_narrow = narrow;
    // The wide margins repeat those of the constructor, because m_narrow starts as false and a
    // first call with false returns early. Change both places together.
    layout()->setContentsMargins(narrow ? QMargins(20, 20, 20, 18) : QMargins(32, 30, 32, 26));
    _applyTexts();
}

void HomeHeroCard::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        _applyTexts();
}

void HomeHeroCard::_applyTexts()
{
    // Can run any number of times, as it replaces texts and style sheets and adds nothing. Fonts
    // are asked from the theme again on each run, so they follow the language as well as the
    // narrow state: the headline is 24 when narrow and 34 otherwise.
    const AppTheme &theme = AppTheme::current();
    m_chipText->setStyleSheet(
        cssFont(theme.labelFont(11, 700)) + u" color: %1;"_s.arg(AppColors::css(AppColors::highlight)));
    m_chipText->setText(AppLocalizations::text(u"workstation_badge"_s));
    m_title->setStyleSheet(cssFont(theme.headingFont(m_narrow ? 24 : 34, 900)) +
        u" color: %1;"_s.arg(AppColors::css(AppColors::textPrimary)));
    m_title->setText(AppLocalizations::text(u"hero_title"_s));
    m_description->setText(AppLocalizations::text(u"hero_desc"_s));
    m_launchCatalog->setText(buttonText(AppLocalizations::text(u"launch_catalog"_s)));
    m_signIn->setText(buttonText(AppLocalizations::text(u"sign_in_register"_s)));
    m_startWatching->setText(buttonText(AppLocalizations::text(u"start_watching"_s)));
    // Small monospaced text, without letter spacing (spacing would break Arabic letters apart).
    for (TextLabel *metric : {m_tracks, m_quality})
        metric->setStyleSheet(
            cssFont(theme.labelFont(11, 500)) + u" color: %1;"_s.arg(AppColors::css(AppColors::textMuted)));
    m_tracks->setText(AppLocalizations::text(u"hero_stat_tracks"_s));
    m_quality->setText(AppLocalizations::text(u"hero_stat_quality"_s));
}

void HomeHeroCard::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel is taken off each side because a pen of width 1 is centred on its path. On a
    // card 400 wide the path runs from 0.5 to 399.5, so the line covers whole pixels from 0 to 1
    // and 399 to 400 instead of being cut off at the edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    QLinearGradient fill(box.topLeft(), box.bottomRight());
    fill.setColorAt(0, AppColors::argb(0xFF161B2E));
    fill.setColorAt(0.55, AppColors::argb(0xFF0D111C));
    fill.setColorAt(1, AppColors::argb(0xFF1A0B12));
    // The fill comes first, so that the border drawn afterwards lies on top of it. The painter has
    // no brush by default, which is why drawPath() adds the outline alone and leaves the gradient
    // visible.
    painter.fillPath(shape, fill);
    painter.setPen(QPen(AppColors::hairline, 1));
    painter.drawPath(shape);
}
