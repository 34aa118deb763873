#include "presentation/views/about/about_academy_view.h"

#include "core/constants/academy_deployment.h"
#include "core/constants/app_colors.h"
#include "core/localization/app_localizations.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/decorations.h"
#include "presentation/widgets/text_label.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QScrollArea>

using namespace Qt::StringLiterals;

namespace {

struct Division {
    const char16_t *tag;
    QColor accent;
    const char16_t *titleEn;
    const char16_t *titleAr;
    const char16_t *roleEn;
    const char16_t *roleAr;
    const char16_t *textEn;
    const char16_t *textAr;
};

const std::vector<Division> &divisions()
{
    static const std::vector<Division> list = {
        {u"01", AppColors::argb(0xFFFFB703), u"Lunessa Production", u"لونيسا للإنتاج الفني (Lunessa)",
            u"Cinema & TV Production, Virtual LED Soundstages & Rental Fleet",
            u"الإنتاج السينمائي والتلفزيوني، استوديوهات LED الافتراضية وأسطول المعدات",
            u"Film and television production from development to delivery: line production, camera and lighting "
            u"fleets for rent, and LED volume stages for virtual production.",
            u"إنتاج الأفلام والبرامج التلفزيونية من التطوير حتى التسليم: الإنتاج التنفيذي، وأساطيل الكاميرات والإضاءة "
            u"للتأجير، ومسارح LED الافتراضية للإنتاج الافتراضي."},
        {u"02", AppColors::argb(0xFFFF2A4B), u"Tarvik Studios", u"استوديوهات تارفيك (Tarvik Studios)",
            u"Photorealistic CGI, Character Animation & Real-Time VFX",
            u"المؤثرات البصرية الواقعية CGI، تحريك الشخصيات وتطوير الألعاب",
            u"Visual effects for film, series and games: photorealistic CGI, 3D character animation, real-time "
            u"engine environments and AI-assisted effects pipelines.",
            u"مؤثرات بصرية للأفلام والمسلسلات والألعاب: صور CGI واقعية، وتحريك شخصيات ثلاثي الأبعاد، وبيئات محركات "
            u"الزمن الحقيقي، ومسارات مؤثرات مدعومة بالذكاء الاصطناعي."},
        {u"03", AppColors::argb(0xFF00D2FF), u"Corvelle", u"كورفيل (Corvelle)",
            u"Global Educational Ecosystem & Verified Credentials",
            u"منظومة الأكاديمية العالمية والشهادات المعتمدة الموثقة",
            u"Courses across technology, business, design, engineering, languages and creative production, each "
            u"with practical resource packs, an optional timed exam and a certificate anyone can verify.",
            u"دورات في التقنية والأعمال والتصميم والهندسة واللغات والإنتاج الإبداعي، ولكل منها حزم موارد عملية، "
            u"وامتحان موقوت اختياري، وشهادة يمكن لأي أحد التحقق منها."},
    };
    return list;
}

struct Pillar {
    const char16_t *titleEn;
    const char16_t *titleAr;
    const char16_t *textEn;
    const char16_t *textAr;
};

const Pillar pillars[] = {
    {u"Real-World Course Resources & Project Files", u"ملفات مشاريع ومصادر عملية حقيقية",
        u"In every discipline learners work with practical downloadable resources: PDF workbooks, starter code, "
        u"business templates, slide decks and project files.",
        u"في كل تخصص يعمل المتعلمون بموارد عملية قابلة للتنزيل: كتيبات PDF، وشيفرات انطلاق، وقوالب أعمال، "
        u"وعروض تقديمية، وملفات مشاريع."},
    {u"Verifiable Career Credentials", u"اعتمادات مهنية موثقة رقمياً وتشفيرياً",
        u"After the curriculum milestones and a timed exam, learners receive signed digital certificates that "
        u"recruiters can verify by their id.",
        u"بعد إتمام مراحل المنهج والامتحان الموقوت يحصل المتعلمون على شهادات رقمية موقّعة يمكن لجهات التوظيف "
        u"التحقق منها برقمها."},
};

QFrame *card(QWidget *parent, const QString &key, const QColor &border = AppColors::hairline)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(key);
    frame->setStyleSheet(u"QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 16px; }"_s.arg(
        key, AppColors::css(AppColors::surface), AppColors::css(border)));
    return frame;
}

// A font and a colour as a label's style sheet.
QString colored(const QFont &font, const QColor &color)
{
    return cssFont(font) + u" color: %1;"_s.arg(AppColors::css(color));
}

QString pick(bool arabic, const char16_t *en, const char16_t *ar)
{
    return arabic ? QString::fromUtf16(ar) : QString::fromUtf16(en);
}

} // namespace

AboutAcademyView::AboutAcademyView(PageContext context, QWidget *parent) : QWidget(parent)
{
    Q_UNUSED(context); // a constant page: it takes nothing from the gate
    setObjectName(u"about_academy_view"_s);
    _build();
    _applyState();
}

AboutAcademyView::~AboutAcademyView() = default;

TextLabel *AboutAcademyView::_text(QWidget *parent, const QString &key, std::function<QString(bool arabic)> text)
{
    auto *label = new TextLabel(TextRole::BodyMedium, parent);
    label->setObjectName(key);
    label->setWordWrap(true);
    m_texts.push_back({label, std::move(text)});
    return label;
}

void AboutAcademyView::_build()
{
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"about_scroll"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(u"QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"_s);
    auto *content = new QWidget(scroll);
    m_column = new QVBoxLayout(content);
    m_column->setSpacing(14);

    TextLabel *badge = _text(content, u"about_badge"_s, [](bool) { return AppLocalizations::text(u"about_badge"_s); });
    _style(badge, [](const AppTheme &theme, bool) { return colored(theme.labelFont(12, 700), AppColors::highlight); });
    m_column->addWidget(badge);
    m_title = _text(content, u"about_title"_s, [](bool) { return AppLocalizations::text(u"about_title"_s); });
    m_title->setRole(TextRole::DisplayLarge);
    accessibility::markAsHeading(m_title);
    _style(m_title, [](const AppTheme &theme, bool narrow) {
        return colored(theme.headingFont(narrow ? 22 : 32, 800), AppColors::textPrimary);
    });
    m_column->addWidget(m_title);

    const auto sectionTitle = [this, content](const QString &key) {
        TextLabel *title = _text(content, key, [key](bool) { return AppLocalizations::text(key); });
        title->setRole(TextRole::DisplayMedium);
        accessibility::markAsHeading(title);
        _style(title, [](const AppTheme &theme, bool narrow) {
            return colored(theme.headingFont(narrow ? 18 : 22, 700), AppColors::textPrimary);
        });
        m_column->addSpacing(18);
        m_column->addWidget(title);
    };
    sectionTitle(u"about_divisions_title"_s);
    m_column->addWidget(_buildEcosystemCards());
    sectionTitle(u"about_philosophy_title"_s);
    m_column->addWidget(_buildPhilosophySection());
    m_column->addSpacing(18);
    m_column->addWidget(_buildAccreditationBanner());
    m_column->addStretch(1);

    scroll->setWidget(content);
    page->addWidget(scroll);
}

QWidget *AboutAcademyView::_buildEcosystemCards()
{
    auto *cards = new QWidget;
    auto *column = new QVBoxLayout(cards);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    for (const Division &division : divisions()) {
        const QString key = u"about_division_"_s + QString::fromUtf16(division.tag);
        QFrame *frame = card(cards, key);
        auto *row = new QHBoxLayout(frame);
        row->setContentsMargins(20, 18, 20, 18);
        row->setSpacing(16);
        auto *tag = new QLabel(QString::fromUtf16(division.tag), frame);
        tag->setObjectName(key + u"_tag"_s);
        tag->setAlignment(Qt::AlignCenter);
        tag->setFixedSize(44, 44);
        _style(tag, [accent = division.accent](const AppTheme &theme, bool) {
            return u"QLabel { background: %1; color: %2; border-radius: 10px; %3 }"_s.arg(
                AppColors::css(AppColors::withOpacity(accent, 0.15)), AppColors::css(accent),
                cssFont(theme.labelFont(15, 800)));
        });
        row->addWidget(tag, 0, Qt::AlignTop);

        auto *texts = new QVBoxLayout;
        texts->setSpacing(4);
        TextLabel *title = _text(
            frame, key + u"_title"_s, [&division](bool ar) { return pick(ar, division.titleEn, division.titleAr); });
        title->setRole(TextRole::TitleLarge);
        TextLabel *role =
            _text(frame, key + u"_role"_s, [&division](bool ar) { return pick(ar, division.roleEn, division.roleAr); });
        _style(role, [accent = division.accent](const AppTheme &theme, bool) {
            return colored(theme.bodyFont(13, 600), accent);
        });
        TextLabel *text =
            _text(frame, key + u"_text"_s, [&division](bool ar) { return pick(ar, division.textEn, division.textAr); });
        texts->addWidget(title);
        texts->addWidget(role);
        texts->addSpacing(4);
        texts->addWidget(text);
        row->addLayout(texts, 1);
        column->addWidget(frame);
    }
    return cards;
}

QWidget *AboutAcademyView::_buildPhilosophySection()
{
    QFrame *frame = card(nullptr, u"about_philosophy"_s);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(20, 8, 20, 8);
    column->setSpacing(0);
    column->addWidget(_buildPillarRow(AppColors::argb(0xFF00D2FF), 1, u"folder"_s));
    column->addWidget(hairlineDivider(frame));
    column->addWidget(_buildPillarRow(AppColors::argb(0xFFFFB703), 2, u"verified_user"_s));
    return frame;
}

QWidget *AboutAcademyView::_buildPillarRow(const QColor &color, int number, const QString &icon)
{
    const Pillar &pillar = pillars[number - 1];
    const QString key = u"about_pillar_"_s + QString::number(number);
    auto *row = new QWidget;
    row->setObjectName(key);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 14, 0, 14);
    layout->setSpacing(14);
    layout->addWidget(decorativeGlyph(row, icon, 26, color), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    TextLabel *title =
        _text(row, key + u"_title"_s, [&pillar](bool ar) { return pick(ar, pillar.titleEn, pillar.titleAr); });
    title->setRole(TextRole::TitleMedium);
    TextLabel *text =
        _text(row, key + u"_text"_s, [&pillar](bool ar) { return pick(ar, pillar.textEn, pillar.textAr); });
    texts->addWidget(title);
    texts->addWidget(text);
    layout->addLayout(texts, 1);
    return row;
}

QWidget *AboutAcademyView::_buildAccreditationBanner()
{
    QFrame *frame = card(nullptr, u"about_accreditation"_s, AppColors::withOpacity(AppColors::gold, 0.45));
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(22, 20, 22, 20);
    row->setSpacing(18);
    row->addWidget(decorativeGlyph(frame, u"verified", 48, AppColors::gold), 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(6);
    TextLabel *caption = _text(frame, u"about_accreditation_caption"_s, &academydeployment::accreditationCaption);
    _style(caption, [](const AppTheme &theme, bool) { return colored(theme.labelFont(12, 700), AppColors::gold); });
    TextLabel *statement = _text(frame, u"about_accreditation_statement"_s, &academydeployment::accreditationStatement);
    texts->addWidget(caption);
    texts->addWidget(statement);
    row->addLayout(texts, 1);
    return frame;
}

void AboutAcademyView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        _applyState();
}

void AboutAcademyView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_shownNarrow != isNarrow())
        _applyState();
}

void AboutAcademyView::_applyState()
{
    const bool arabic = lang::isArabic();
    for (const Text &text : m_texts)
        text.label->setText(text.text(arabic));
    const bool narrow = isNarrow();
    m_shownNarrow = narrow;
    const int inset = narrow ? 16 : 32;
    m_column->setContentsMargins(inset, narrow ? 18 : 28, inset, 32);
    // Fonts follow the language (the Arabic family comes first in Arabic) and the width.
    for (const Style &style : m_styles)
        style.label->setStyleSheet(style.sheet(AppTheme::current(), narrow));
}

void AboutAcademyView::_style(QLabel *label, std::function<QString(const AppTheme &, bool narrow)> sheet)
{
    m_styles.push_back({label, std::move(sheet)});
}
