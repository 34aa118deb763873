/*
 * Draws one course as a clickable card: thumbnail with two badges, texts, fact chips, progress for
 * an enrolled course, and a footer with price and action. The static rules turn a course into
 * plain values such as price block, duration text and translation keys. The constructor first
 * creates the child widgets in _build and then fills them in _applyTexts, which runs again on a
 * language change. What the layouts don't manage, the thumbnail layers and the outline, is placed
 * by hand when sizes, texts or the layout direction change. A click, or Return or Enter, ends in
 * the callback given to the constructor.
 */
#include "presentation/widgets/course_card.h"

#include "core/constants/app_colors.h"
#include "core/localization/app_localizations.h"
#include "core/theme/app_theme.h"
#include "presentation/widgets/badge_chip.h"
#include "presentation/widgets/course_thumbnail_image.h"
#include "presentation/widgets/decorations.h"
#include "presentation/widgets/flow_layout.h"
#include "presentation/widgets/line_clamp_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The side and bottom margins of the text part; its top margin is set apart, in _build.
constexpr int bodyMargin = 14;
// The badge fills by tier. tierColor picks one, and the badge shows it at 95 % opacity.
constexpr QColor tierMasterclass = AppColors::argb(0xFF6B21A8);
constexpr QColor tierBootcamp = AppColors::argb(0xFFB45309);
constexpr QColor tierCourse = AppColors::argb(0xFF0369A1);

// The dark shade over the thumbnail: black at 28 % at the top, clear in the middle, the card's
// colour at 88 % at the bottom. The pointer passes through it.
class ThumbnailShade : public QWidget {
public:
    explicit ThumbnailShade(QWidget *parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient shade(0, 0, 0, height());
        // 0.28 of 255 is 71.4, so the alpha at the top edge is 71.
        shade.setColorAt(0.0, QColor(0, 0, 0, qRound(255 * 0.28)));
        shade.setColorAt(0.5, Qt::transparent);
        // Ending in the card's own surface colour makes the picture fade into the body below it.
        shade.setColorAt(1.0, AppColors::withOpacity(AppColors::surface, 0.88));
        painter.setPen(Qt::NoPen);
        painter.setBrush(shade);
        // The area above is a plain rectangle, so the shade is painted through a path with the
        // thumbnail's radii; a filled rectangle would darken the card's rounded corners.
        painter.drawPath(SkeletonBox::Radii::top(CourseCard::cornerRadius).path(rect()));
    }
};

// The card's border (green for an enrolled course) and, while the card has the focus, the focus
// ring: drawn over the content so that the thumbnail's corners stay inside it.
class CardOutline : public QWidget {
public:
    // The border colour is fixed here, while the focus is asked for at each paint. The card
    // therefore has to call update() on this widget when its focus changes.
    CardOutline(QAbstractButton *card, QColor border) : QWidget(card), m_card(card), m_border(border)
    {
        // This widget lies over the whole card, so mouse events must go through it to what is
        // beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::NoBrush);
        const qreal radius = CourseCard::cornerRadius;
        if (m_card->hasFocus()) {
            painter.setPen(QPen(AppColors::highlight, 2));
            // A 2 wide pen reaches 1 to each side of its path. Moving the path in by 1 keeps the
            // whole ring inside the widget, and the radius shrinks by the same 1 so that the outer
            // edge still follows the card's corner.
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius - 1, radius - 1);
            return;
        }
        painter.setPen(QPen(m_border, 1));
        // The half-pixel inset puts the 1 wide line on whole pixels; on the widget's edge itself
        // half of it would be cut off.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }

private:
    QAbstractButton *m_card;
    QColor m_border;
};

// The fonts are read from the current theme when a look is built. _applyTexts therefore builds the
// looks again instead of keeping those made in _build.
BadgeChip::Look badgeLook(const QColor &fill)
{
    BadgeChip::Look look;
    look.fill = fill;
    look.text = AppColors::white;
    look.font = AppTheme::current().labelFont(10, 700);
    look.font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    look.iconSize = 13;
    look.radius = 7;
    look.padding = {8, 4, 9, 4};
    return look;
}

// For the plain facts: no fill or border is set, and the colour passed in goes to the icon only,
// while the text stays muted.
BadgeChip::Look factLook(const QColor &color)
{
    BadgeChip::Look look;
    look.text = AppColors::textMuted;
    look.icon = color;
    look.font = AppTheme::current().bodyFont(12, 500);
    look.iconSize = 15;
    look.padding = {0, 2, 0, 2};
    return look;
}

// One colour gives the whole chip: 12 % for the fill, 35 % for the border and full strength for
// the text.
BadgeChip::Look tintedLook(const QColor &color)
{
    BadgeChip::Look look;
    look.fill = AppColors::withOpacity(color, 0.12);
    look.border = AppColors::withOpacity(color, 0.35);
    look.text = color;
    look.font = AppTheme::current().bodyFont(11.5, 600);
    look.iconSize = 13;
    look.radius = 6;
    look.padding = {7, 3, 8, 3};
    return look;
}

// Masterclass is tested before bootcamp, and a course that is neither gets the last value.
// tierColor and tierBadgeKey test in the same order; keep the three alike, or a badge could mix
// the icon, colour and text of different tiers.
QString tierIcon(const CourseModel &course)
{
    if (course.isMasterclass())
        return u"workspace_premium"_s;
    if (course.isBootcamp())
        return u"bolt"_s;
    return u"school"_s;
}

QColor tierColor(const CourseModel &course)
{
    if (course.isMasterclass())
        return tierMasterclass;
    if (course.isBootcamp())
        return tierBootcamp;
    return tierCourse;
}

// False for a missing value, NaN, an infinity, zero and negative numbers, so a caller may
// dereference the value once this returns true.
bool isPositive(const std::optional<double> &value)
{
    return value && std::isfinite(*value) && *value > 0;
}

} // namespace

// --- The rules -----------------------------------------------------------------------------------

CourseCard::PriceBlock CourseCard::priceBlockOf(const CourseModel &course)
{
    // Being enrolled comes before any price. Otherwise a price of 100 with a discounted price of
    // 80 gives "$80" with "$100" struck through. A discounted price of 0 is ignored and the full
    // price counts.
    PriceBlock block;
    if (course.isEnrolled()) {
        block.kind = PriceBlock::Kind::Enrolled;
        return block;
    }
    const std::optional<double> discounted = course.discountedPrice();
    // A price that is NaN or infinite counts as 0, so without a usable discounted price the course
    // ends up as free.
    const double price = std::isfinite(course.price()) ? course.price() : 0.0;
    const double effective = isPositive(discounted) ? *discounted : price;
    if (!(effective > 0)) {
        block.kind = PriceBlock::Kind::Free;
        return block;
    }
    block.kind = PriceBlock::Kind::Price;
    block.price = wholeDollars(effective);
    // The old price is struck only if it is really higher. With a price of 100 and a discounted
    // price of 120 the card shows "$120" alone, and struckPrice stays empty, which tells _build to
    // create no label for it.
    if (isPositive(discounted) && *discounted < price)
        block.struckPrice = wholeDollars(price);
    return block;
}

QString CourseCard::wholeDollars(double amount)
{
    // std::round takes halves away from zero; the amount is written from the double itself, so a
    // price too large for an integer is never cast to one.
    const double rounded = std::round(amount);
    // Comparing with 0 also catches negative zero, which -0.4 rounds to, and replaces it with
    // plain zero so that no minus sign can appear. 2.5 becomes "$3".
    return u"$"_s + QString::number(rounded == 0 ? 0.0 : rounded, 'f', 0);
}

// Rewrites only a bare number of minutes: "90 min" becomes "1h 30m", "120 minutes" becomes "2h"
// and "45m" stays "45m". Other text, such as "2 hours", comes back trimmed but otherwise
// unchanged.
QString CourseCard::formatCardDuration(const QString &text, bool isAr)
{
    // Static, so the pattern is compiled once and shared by all cards. The anchors make the whole
    // text match; "1h 30m" does not and is passed through.
    static const QRegularExpression minutes(
        u"^([0-9]+)\\s*(m|min|mins|minutes?)$"_s, QRegularExpression::CaseInsensitiveOption);
    const QString trimmed = text.trimmed();
    const QRegularExpressionMatch match = minutes.match(trimmed);
    if (!match.hasMatch())
        return trimmed;
    bool ok = false;
    const qint64 n = match.captured(1).toLongLong(&ok);
    // The pattern allows any number of digits, so the conversion can overflow; the total is then 0
    // and the result reads as zero minutes.
    const qint64 total = ok ? n : 0;
    const QString minuteMark = isAr ? u"د"_s : u"m"_s;
    const QString hourMark = isAr ? u"س"_s : u"h"_s;
    if (total < 60)
        return QString::number(total) + minuteMark;
    const qint64 hours = total / 60;
    const qint64 rest = total % 60;
    if (rest == 0)
        return QString::number(hours) + hourMark;
    return QString::number(hours) + hourMark + u' ' + QString::number(rest) + minuteMark;
}

// Takes a fraction and gives whole percent: 0.456 becomes 46 and 1.3 is held at 100. A value that
// isn't finite must leave first, because clamping keeps NaN and casting that to int is undefined.
int CourseCard::progressPercent(double progress)
{
    if (!std::isfinite(progress))
        return 0;
    return int(std::clamp(std::round(progress * 100), 0.0, 100.0));
}

QString CourseCard::actionLabelKey(const CourseModel &course)
{
    if (!course.isEnrolled())
        return u"view_syllabus"_s;
    // Any progress above 0 counts as started, even one that rounds to 0 %. Zero, negative and NaN
    // all fail the comparison and give the "watch_now" key.
    return course.progress() > 0 ? u"resume_masterclass"_s : u"watch_now"_s;
}

QString CourseCard::tierBadgeKey(const CourseModel &course)
{
    if (course.isMasterclass())
        return u"badge_studio_masterclass"_s;
    if (course.isBootcamp())
        return u"badge_bootcamp"_s;
    return u"badge_community_course"_s;
}

// The stated count wins when it is positive. With a count of 0 and 8 loaded lessons the card shows
// 8.
qint64 CourseCard::shownLessonCount(const CourseModel &course)
{
    return course.lessonsCount() > 0 ? course.lessonsCount() : qint64(course.lessons().size());
}

// --- The widget ----------------------------------------------------------------------------------

CourseCard::CourseCard(
    CourseModel course, std::function<void()> onTap, const QString &key, bool compact, QWidget *parent)
    : QAbstractButton(parent), m_course(std::move(course)), m_onTap(std::move(onTap)), m_compact(compact)
{
    setObjectName(key);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Makes Qt repaint the card when the pointer enters or leaves; paintEvent relies on this for
    // its hover highlight.
    setAttribute(Qt::WA_Hover);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Labels and chips wrap, so the height depends on the width. Without this flag a parent layout
    // would not ask heightForWidth.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The mouse and the keyboard both arrive here through clicked. The callback may be empty, and
    // calling an empty std::function would throw.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onTap)
            m_onTap();
    });
    // The order matters: _applyTexts uses the widgets that _build creates.
    _build();
    _applyTexts();
}

CourseCard::~CourseCard() = default;

// Runs once and decides from the course which optional widgets exist: duration, certificate,
// progress row and struck price. _applyTexts tests these pointers before it uses them. Texts are
// left empty here, as they depend on the language.
void CourseCard::_build()
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Thumbnail with its shade and corner badges.
    m_thumbnailArea = new QWidget(this);
    m_thumbnailArea->setObjectName(u"course_card_thumbnail_area"_s);
    m_thumbnailArea->setFixedHeight(m_compact ? compactThumbnailHeight : thumbnailHeight);
    m_thumbnailArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The children of this area are in no layout. The filter reports its resizes to eventFilter,
    // which places them again through _placeBadges.
    m_thumbnailArea->installEventFilter(this);
    m_thumbnail = new CourseThumbnailImage(m_course.bannerUrl(), std::nullopt, m_thumbnailArea);
    m_thumbnail->setCornerRadii(SkeletonBox::Radii::top(cornerRadius));
    // Created after the thumbnail and before the badges, because later siblings are stacked on
    // top: picture, shade, badges.
    m_shade = new ThumbnailShade(m_thumbnailArea);
    m_tierBadge = new BadgeChip(
        tierIcon(m_course), {}, badgeLook(AppColors::withOpacity(tierColor(m_course), 0.95)), m_thumbnailArea);
    m_tierBadge->setObjectName(u"course_card_tier_badge"_s);
    // One pointer serves two badges, "enrolled" or the star rating. _applyTexts makes the same
    // test on the course to know which of them it is filling.
    if (m_course.isEnrolled()) {
        m_cornerBadge = new BadgeChip(
            u"check_circle"_s, {}, badgeLook(AppColors::withOpacity(AppColors::successDeep, 0.95)), m_thumbnailArea);
        m_cornerBadge->setObjectName(u"course_card_enrolled_badge"_s);
    } else {
        BadgeChip::Look look = badgeLook(QColor(0, 0, 0, qRound(255 * 0.75)));
        look.border = AppColors::hairline;
        look.icon = AppColors::warning;
        look.font = AppTheme::current().labelFont(11, 700);
        m_cornerBadge = new BadgeChip(u"star"_s, {}, look, m_thumbnailArea);
        m_cornerBadge->setObjectName(u"course_card_rating_badge"_s);
    }
    column->addWidget(m_thumbnailArea);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(bodyMargin, 12, bodyMargin, bodyMargin);
    body->setSpacing(0);
    column->addLayout(body);

    m_category = new LineClampLabel(1, this);
    m_category->setObjectName(u"course_card_category"_s);
    m_category->setColor(AppColors::highlight);
    body->addWidget(m_category);
    body->addSpacing(6);

    m_title = new LineClampLabel(2, this);
    m_title->setObjectName(u"course_card_title"_s);
    m_title->setColor(AppColors::textPrimary);
    body->addWidget(m_title);
    body->addSpacing(6);

    auto *instructorRow = new QHBoxLayout;
    instructorRow->setContentsMargins(0, 0, 0, 0);
    instructorRow->setSpacing(5);
    m_instructorIcon = new BadgeChip(u"person"_s, {}, factLook(AppColors::textMuted), this);
    m_instructor = new LineClampLabel(1, this);
    m_instructor->setObjectName(u"course_card_instructor"_s);
    m_instructor->setColor(AppColors::textMuted);
    instructorRow->addWidget(m_instructorIcon);
    instructorRow->addWidget(m_instructor, 1);
    body->addLayout(instructorRow);

    // The 8 pixel gap above the description is a margin inside this box, so hiding the box removes
    // the gap together with the text.
    m_descriptionBox = new QWidget(this);
    auto *descriptionSpace = new QVBoxLayout(m_descriptionBox);
    descriptionSpace->setContentsMargins(0, 8, 0, 0);
    m_description = new LineClampLabel(2, m_descriptionBox);
    m_description->setObjectName(u"course_card_description"_s);
    m_description->setColor(AppColors::textSecondary);
    descriptionSpace->addWidget(m_description);
    body->addWidget(m_descriptionBox);

    auto *factsHolder = new QWidget(this);
    factsHolder->setObjectName(u"course_card_facts"_s);
    QSizePolicy factsPolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The chips wrap onto more rows on a narrow card; the holder has to pass this on so that the
    // column gives it the height for its actual width.
    factsPolicy.setHeightForWidth(true);
    factsHolder->setSizePolicy(factsPolicy);
    auto *facts = new FlowLayout(factsHolder, 12, 8);
    facts->setContentsMargins(0, 12, 0, 0);
    m_level = new BadgeChip(u"signal_cellular_alt"_s, {}, tintedLook(AppColors::highlight), factsHolder);
    m_level->setObjectName(u"course_card_level"_s);
    m_students = new BadgeChip(u"groups"_s, {}, factLook(AppColors::textMuted), factsHolder);
    m_students->setObjectName(u"course_card_students"_s);
    m_lessons = new BadgeChip(u"play_lesson"_s, {}, factLook(AppColors::textMuted), factsHolder);
    m_lessons->setObjectName(u"course_card_lessons"_s);
    facts->addWidget(m_level);
    facts->addWidget(m_students);
    facts->addWidget(m_lessons);
    // A blank duration gets no chip at all, rather than an icon without text.
    if (!m_course.duration().trimmed().isEmpty()) {
        m_duration = new BadgeChip(u"schedule"_s, {}, factLook(AppColors::textMuted), factsHolder);
        m_duration->setObjectName(u"course_card_duration"_s);
        facts->addWidget(m_duration);
    }
    if (m_course.hasCertificate()) {
        m_certificate = new BadgeChip(u"workspace_premium"_s, {}, tintedLook(AppColors::warning), factsHolder);
        m_certificate->setObjectName(u"course_card_certificate"_s);
        facts->addWidget(m_certificate);
    }
    body->addWidget(factsHolder);

    if (m_course.isEnrolled()) {
        m_progressRow = new QWidget(this);
        m_progressRow->setObjectName(u"course_card_progress"_s);
        auto *progress = new QVBoxLayout(m_progressRow);
        progress->setContentsMargins(0, 12, 0, 0);
        progress->setSpacing(6);
        auto *line = new QHBoxLayout;
        line->setContentsMargins(0, 0, 0, 0);
        m_progressLabel = new LineClampLabel(1, m_progressRow);
        m_progressLabel->setColor(AppColors::textMuted);
        m_progressValue = new LineClampLabel(1, m_progressRow);
        m_progressValue->setObjectName(u"course_card_progress_value"_s);
        m_progressValue->setColor(AppColors::success);
        // Keeps the percent value at its own size, so the label beside it takes the rest of the
        // line.
        m_progressValue->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        line->addWidget(m_progressLabel, 1);
        line->addWidget(m_progressValue);
        progress->addLayout(line);
        m_progressBar = new QProgressBar(m_progressRow);
        m_progressBar->setObjectName(u"course_card_progress_bar"_s);
        // The bar counts in thousandths, finer than the percent text: a progress of 0.456 fills
        // 456 of 1000 while the text says 46 %.
        m_progressBar->setRange(0, 1000);
        m_progressBar->setTextVisible(false);
        m_progressBar->setFixedHeight(5);
        m_progressBar->setFocusPolicy(Qt::NoFocus);
        m_progressBar->setStyleSheet(
            u"QProgressBar { background: %1; border: none; border-radius: 2px; }"
            "QProgressBar::chunk { background: %2; border-radius: 2px; }"_s.arg(
                AppColors::css(AppColors::withOpacity(AppColors::white, 0.08)), AppColors::css(AppColors::success)));
        // The same guard as in progressPercent: a value that isn't finite becomes 0 before the
        // cast to int, and others are held between 0 and 1.
        const double fraction = std::isfinite(m_course.progress()) ? std::clamp(m_course.progress(), 0.0, 1.0) : 0.0;
        m_progressBar->setValue(int(std::round(fraction * 1000)));
        progress->addWidget(m_progressBar);
        body->addWidget(m_progressRow);
    }

    body->addSpacing(12);
    body->addWidget(hairlineDivider(this));
    body->addSpacing(12);

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(0, 0, 0, 0);
    footer->setSpacing(10);
    auto *priceBlock = new QHBoxLayout;
    priceBlock->setContentsMargins(0, 0, 0, 0);
    priceBlock->setSpacing(8);
    m_price = new LineClampLabel(1, this);
    m_price->setObjectName(u"course_card_price"_s);
    priceBlock->addWidget(m_price, 0, Qt::AlignVCenter);
    const PriceBlock price = priceBlockOf(m_course);
    if (!price.struckPrice.isEmpty()) {
        m_struckPrice = new LineClampLabel(1, this);
        m_struckPrice->setObjectName(u"course_card_struck_price"_s);
        m_struckPrice->setColor(AppColors::textSubtle);
        priceBlock->addWidget(m_struckPrice, 0, Qt::AlignVCenter);
    }
    // Takes up the spare width, so the prices stay together at the leading edge.
    priceBlock->addStretch(1);
    footer->addLayout(priceBlock, 1);
    // No font is set yet. _applyTexts reads this look back from the widget and adds the theme's
    // font.
    BadgeChip::Look actionLook;
    actionLook.fill = m_course.isEnrolled() ? AppColors::successDeep : AppColors::primary;
    actionLook.text = AppColors::white;
    actionLook.iconSize = 15;
    actionLook.radius = 8;
    actionLook.gap = 5;
    actionLook.padding = {10, 6, 11, 6};
    m_action = new BadgeChip(m_course.isEnrolled() ? u"play_arrow"_s : u"arrow_forward"_s, {}, actionLook, this);
    m_action->setObjectName(u"course_card_action"_s);
    footer->addWidget(m_action, 0, Qt::AlignVCenter);
    body->addLayout(footer);

    // In no layout: resizeEvent stretches it over the card. It is raised so that it paints above
    // the thumbnail and the body.
    m_outline = new CardOutline(
        this, m_course.isEnrolled() ? AppColors::withOpacity(AppColors::success, 0.45) : AppColors::hairline);
    m_outline->raise();
}

// Sets every text, font and look that depends on the language or the theme. It creates no widgets,
// so it can run as often as needed.
void CourseCard::_applyTexts()
{
    const AppLocalizations table = AppLocalizations::current();
    const bool isAr = table.isAr();
    const AppTheme &theme = AppTheme::current();

    m_tierBadge->setText(table.translate(tierBadgeKey(m_course)));
    m_tierBadge->setLook(badgeLook(AppColors::withOpacity(tierColor(m_course), 0.95)));
    if (m_course.isEnrolled()) {
        m_cornerBadge->setText(table.translate(u"status_enrolled"));
        m_cornerBadge->setLook(badgeLook(AppColors::withOpacity(AppColors::successDeep, 0.95)));
    } else {
        // A blank rating is shown as 5.0; any other is shown just as the course gives it.
        const QString rating = m_course.rating().trimmed().isEmpty() ? u"5.0"_s : m_course.rating();
        // Starts from the look the badge already has, so the dark fill, border and star colour
        // from _build survive and only the font is renewed.
        BadgeChip::Look look = m_cornerBadge->look();
        look.font = theme.labelFont(11, 700);
        m_cornerBadge->setLook(look);
        m_cornerBadge->setText(rating);
    }

    m_category->setFont(theme.bodyFont(12, 600));
    m_category->setText(m_course.localizedCategory(isAr));
    m_title->setFont(theme.headingFont(m_compact ? 15 : 17, 700));
    m_title->setText(m_course.localizedTitle(isAr));
    m_instructorIcon->setLook(factLook(AppColors::textMuted));
    m_instructor->setFont(theme.bodyFont(12.5, 500));
    m_instructor->setText(m_course.localizedInstructor(isAr));

    const QString title = m_course.localizedTitle(isAr).trimmed();
    const QString description = m_course.localizedDescription(isAr).trimmed();
    // The description is left out on a compact card, when it is blank, and when it only repeats
    // the title. Both are compared trimmed, so stray spaces don't make a repeat look different.
    const bool showDescription = !m_compact && !description.isEmpty() && description != title;
    m_description->setFont(theme.bodyFont(12.5));
    m_description->setText(showDescription ? m_course.localizedDescription(isAr) : QString());
    m_descriptionBox->setVisible(showDescription);

    m_level->setLook(tintedLook(AppColors::highlight));
    m_level->setText(m_course.localizedLevel(isAr));
    m_students->setLook(factLook(AppColors::textMuted));
    m_students->setText(m_course.localizedStudentsCount(isAr));
    m_lessons->setLook(factLook(AppColors::textMuted));
    m_lessons->setText(QString::number(shownLessonCount(m_course)) + u' ' + table.translate(u"modules_and_lessons"));
    if (m_duration) {
        m_duration->setLook(factLook(AppColors::textMuted));
        // Arabic output of formatCardDuration, such as "45د", already counts as right-to-left,
        // since digits have no strong direction and the letter decides; it gets no marks below.
        QString duration = formatCardDuration(m_course.duration(), isAr);
        // A duration passed on as the server wrote it ("2 hours") keeps its reading order in
        // Arabic: left-to-right marks around it hold its number to its left.
        if (isAr && !duration.isRightToLeft())
            duration = QChar(0x200E) + duration + QChar(0x200E);
        m_duration->setText(duration);
    }
    if (m_certificate) {
        m_certificate->setLook(tintedLook(AppColors::warning));
        m_certificate->setText(isAr ? u"شهادة معتمدة"_s : u"Certificate"_s);
    }

    const int percent = progressPercent(m_course.progress());
    if (m_progressRow) {
        const QString completion = table.translate(u"syllabus_completion");
        const QString value = QString::number(percent) + u'%';
        m_progressLabel->setFont(theme.bodyFont(11.5, 500));
        m_progressLabel->setText(completion);
        m_progressValue->setFont(theme.labelFont(11.5, 700));
        m_progressValue->setText(value);
        m_progressBar->setAccessibleName(completion + u' ' + value);
        m_progressBar->setFormat(value);
    }

    // Worked out by the same rule as in _build, so a struck price label exists exactly when
    // struckPrice has text. Each case sets font and colour as well as text.
    const PriceBlock price = priceBlockOf(m_course);
    switch (price.kind) {
    case PriceBlock::Kind::Enrolled:
        m_price->setFont(theme.headingFont(15, 700));
        m_price->setColor(AppColors::success);
        m_price->setText(table.translate(u"status_enrolled"));
        break;
    case PriceBlock::Kind::Free:
        m_price->setFont(theme.headingFont(15, 700));
        m_price->setColor(AppColors::success);
        m_price->setText(table.translate(u"price_free"));
        break;
    case PriceBlock::Kind::Price:
        m_price->setFont(theme.labelFont(20, 700));
        m_price->setColor(AppColors::textPrimary);
        m_price->setText(price.price);
        break;
    }
    if (m_struckPrice) {
        QFont struck = theme.labelFont(12.5, 500);
        struck.setStrikeOut(true);
        m_struckPrice->setFont(struck);
        m_struckPrice->setText(price.struckPrice);
    }

    BadgeChip::Look actionLook = m_action->look();
    actionLook.font = theme.bodyFont(12, 700);
    m_action->setLook(actionLook);
    m_action->setText(table.translate(actionLabelKey(m_course)));

    setAccessibleName(m_course.localizedTitle(isAr));
    // Reads back the price text, and further down the progress and action texts, so this has to
    // stay after the code that sets them. The progress part is added only for an enrolled course.
    QStringList about{m_course.localizedCategory(isAr), m_course.localizedInstructor(isAr), m_price->text()};
    if (m_progressRow)
        about << m_progressBar->accessibleName();
    about << m_action->text();
    setAccessibleDescription(about.join(u" • "_s));
    // New texts and fonts change the badges' size hints, so the badges are placed only after all
    // of them are set.
    _placeBadges();
    // Tells the parent's layout that the card's preferred height may have changed.
    updateGeometry();
}

void CourseCard::_placeBadges()
{
    const QRect area = m_thumbnailArea->rect();
    m_thumbnail->setGeometry(area);
    m_shade->setGeometry(area);
    const bool rtl = isRightToLeft();
    // Three insets are taken off: one at each side and one between the badges. On a very narrow
    // area the result is held at 0, so no width turns negative.
    const int room = qMax(0, area.width() - 3 * badgeInset);
    QSize tier = m_tierBadge->sizeHint();
    QSize corner = m_cornerBadge->sizeHint();
    // Two long badges on a narrow card share the width rather than overlap.
    if (tier.width() + corner.width() > room) {
        // If both badges exceed half the room, each gets half. Otherwise the short one keeps its
        // width and the long one gets the rest: with a room of 200 and widths of 150 and 80, the
        // first shrinks to 120.
        const int half = room / 2;
        if (tier.width() > half && corner.width() > half) {
            tier.setWidth(half);
            corner.setWidth(half);
        } else if (tier.width() > half) {
            tier.setWidth(room - corner.width());
        } else {
            corner.setWidth(room - tier.width());
        }
    }
    // No layout mirrors these badges, so the sides are swapped by hand: the tier badge sits at the
    // leading edge, which is the right one in a right-to-left language.
    const int tierX = rtl ? area.width() - badgeInset - tier.width() : badgeInset;
    const int cornerX = rtl ? badgeInset : area.width() - badgeInset - corner.width();
    m_tierBadge->setGeometry(QRect(QPoint(tierX, badgeInset), tier));
    m_cornerBadge->setGeometry(QRect(QPoint(cornerX, badgeInset), corner));
}

int CourseCard::heightForWidth(int width) const
{
    // The base class asks the card's column layout, which adds up the wrapped labels and chips for
    // this width.
    return QAbstractButton::heightForWidth(width);
}

QSize CourseCard::sizeHint() const
{
    // A nominal width; the height is the one the content needs at exactly this width.
    const int width = 360;
    return {width, heightForWidth(width)};
}

QSize CourseCard::minimumSizeHint() const
{
    return {220, heightForWidth(220)};
}

void CourseCard::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    // The badges need no call here: the column resizes the thumbnail area, and eventFilter reacts
    // to that.
    m_outline->setGeometry(rect());
}

void CourseCard::focusInEvent(QFocusEvent *event)
{
    QAbstractButton::focusInEvent(event);
    // The outline is a widget of its own and paints the focus ring, so it is the one to be told to
    // repaint.
    m_outline->update();
}

void CourseCard::focusOutEvent(QFocusEvent *event)
{
    QAbstractButton::focusOutEvent(event);
    m_outline->update();
}

bool CourseCard::eventFilter(QObject *watched, QEvent *event)
{
    // Only watches: the event still goes on to the base class and to the area itself.
    if (watched == m_thumbnailArea && event->type() == QEvent::Resize)
        _placeBadges();
    return QAbstractButton::eventFilter(watched, event);
}

void CourseCard::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    // _applyTexts ends by placing the badges, so a language change needs no second call. A change
    // of direction alone only swaps their corners.
    if (event->type() == QEvent::LanguageChange)
        _applyTexts();
    else if (event->type() == QEvent::LayoutDirectionChange)
        _placeBadges();
}

void CourseCard::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Accepted before the click, because click() runs the callback. Nothing of the event or
        // the card is used after it.
        event->accept();
        click();
        return;
    }
    // Other keys keep the button's normal behaviour, such as pressing with Space.
    QAbstractButton::keyPressEvent(event);
}

// Paints only the ground beneath the child widgets. A pressed card gets the 8 % highlight even
// while the pointer is over it; the 5 % one is for hover alone.
void CourseCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath surface;
    surface.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(surface, AppColors::surface);
    // The pressed and hover highlight, in the accent colour.
    if (isDown())
        painter.fillPath(surface, AppColors::withOpacity(AppColors::highlight, 0.08));
    else if (underMouse())
        painter.fillPath(surface, AppColors::withOpacity(AppColors::highlight, 0.05));
}
