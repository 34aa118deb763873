/*
 * Draws a certificate as a diploma that can be refilled in place. The widgets are built once,
 * without their final texts or fonts; a second step writes everything that depends on the
 * certificate, the language or the compact flag, and runs again whenever one of these changes. The
 * bottom row is turned between side by side and stacked by the card's width, on each resize and
 * after each refill. The sheet, glow and frame lines are painted behind the child widgets in the
 * accent colour of the current certificate.
 */
#include "presentation/widgets/official_certificate_card.h"

#include "core/constants/app_colors.h"
#include "core/localization/app_localizations.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/certificate_qr_tile.h"
#include "presentation/widgets/decorations.h"
#include "presentation/widgets/eliding_label.h"
#include "presentation/widgets/flow_layout.h"
#include "presentation/widgets/plain_tool_tip.h"
#include "presentation/widgets/tag_label.h"
#include "presentation/widgets/text_label.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

namespace {

// The bottom row puts the verification block beside the three items from this inner width on.
constexpr int sideBySideWidth = 600;
// Beside the items, the verification block is held to at most this width, so the rest of the row
// goes to the items.
constexpr int verificationWidth = 300;
constexpr int minimumVerificationWidth = 260;

// `key` becomes the object name. Word wrap makes the line's height depend on its width, so the
// card's height does too.
TextLabel *centredLine(QWidget *parent, const QString &key)
{
    auto *label = new TextLabel(parent);
    label->setObjectName(key);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

// Sets a label's font and colour together. The colour goes through the label's own style sheet,
// and each call replaces the sheet of the call before, so repeated refills do not pile up rules.
void paint(QWidget *label, const QFont &font, const QColor &color)
{
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(AppColors::css(color)));
}

} // namespace

// The order matters: `_applyState` uses the widgets and the layout that `_build` creates.
OfficialCertificateCard::OfficialCertificateCard(VerifiedCertificateModel certificate, bool compact, QWidget *parent)
    : QFrame(parent), m_certificate(std::move(certificate)), m_compact(compact)
{
    setObjectName(QStringLiteral("official_certificate_card"));
    _build();
    _applyState();
}

// Either sign is enough: a certificate that is not verified counts as revoked here whatever its
// status says, and so does a verified one whose status is "revoked". Both colour choices below
// rest on this test, so the frame and the score cannot disagree.
bool OfficialCertificateCard::looksRevoked(const VerifiedCertificateModel &certificate)
{
    return certificate.status() == u"revoked" || !certificate.isVerified();
}

QColor OfficialCertificateCard::accentFor(const VerifiedCertificateModel &certificate)
{
    return looksRevoked(certificate) ? AppColors::accent : AppColors::gold;
}

QColor OfficialCertificateCard::gradeColorFor(const VerifiedCertificateModel &certificate)
{
    return looksRevoked(certificate) ? AppColors::danger : AppColors::success;
}

// Refills the existing widgets, so pointers such as the one from `qrTile` stay valid. There is no
// check for an equal certificate; a caller that wants to skip the work compares first.
void OfficialCertificateCard::setCertificate(VerifiedCertificateModel certificate)
{
    m_certificate = std::move(certificate);
    _applyState();
}

void OfficialCertificateCard::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    _applyState();
}

// Makes a caption above its value, both still empty. `key` names the value label only. The box
// starts as a child of the card, and `_build` moves it into the row of items.
OfficialCertificateCard::MetaItem OfficialCertificateCard::_buildMetaItem(const QString &key)
{
    MetaItem item;
    item.box = new QWidget(this);
    auto *column = new QVBoxLayout(item.box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    item.label = new TextLabel(item.box);
    item.value = new TextLabel(item.box);
    item.value->setObjectName(key);
    column->addWidget(item.label);
    column->addWidget(item.value);
    return item;
}

// Creates the child widgets and layouts, and must run once only: a second run would add to
// `m_gaps` again and try to give the card a second layout. Texts, fonts, colours and outer margins
// are left to `_applyState`.
void OfficialCertificateCard::_build()
{
    m_column = new QVBoxLayout(this);
    m_column->setSpacing(0);

    auto *brand = new QHBoxLayout;
    brand->setSpacing(12);
    m_seal = new QLabel(this);
    m_seal->setObjectName(QStringLiteral("certificate_seal"));
    m_seal->setAlignment(Qt::AlignCenter);
    m_seal->setText(MaterialIcons::glyph(u"workspace_premium"));
    accessibility::hideFromScreenReaders(m_seal);
    m_wordmark = new TextLabel(this);
    m_wordmark->setObjectName(QStringLiteral("certificate_wordmark"));
    brand->addStretch(1);
    brand->addWidget(m_seal, 0, Qt::AlignVCenter);
    brand->addWidget(m_wordmark, 0, Qt::AlignVCenter);
    brand->addStretch(1);
    m_column->addLayout(brand);

    // Each line follows a gap of its own (scaled down in the compact layout).
    const auto addGap = [this](int pixels) {
        // The layout owns the spacer; `m_gaps` keeps a plain pointer with the full size, so each
        // refill scales from the original number and not from an already scaled one.
        auto *spacer = new QSpacerItem(0, pixels, QSizePolicy::Minimum, QSizePolicy::Fixed);
        m_column->addSpacerItem(spacer);
        m_gaps.emplace_back(spacer, pixels);
    };
    m_heading = centredLine(this, QStringLiteral("certificate_heading"));
    addGap(22);
    m_column->addWidget(m_heading);
    m_rule = new QFrame(this);
    m_rule->setObjectName(QStringLiteral("certificate_rule"));
    m_rule->setFixedSize(72, 3);
    addGap(12);
    m_column->addWidget(m_rule, 0, Qt::AlignHCenter);

    m_awardedTo = centredLine(this, QStringLiteral("certificate_awarded_to"));
    m_studentName = centredLine(this, QStringLiteral("certificate_student_name"));
    m_university = centredLine(this, QStringLiteral("certificate_university"));
    m_completed = centredLine(this, QStringLiteral("certificate_completed_course"));
    m_courseTitle = centredLine(this, QStringLiteral("certificate_course_title"));
    const std::pair<QWidget *, int> lines[] = {
        {m_awardedTo, 24}, {m_studentName, 8}, {m_university, 4}, {m_completed, 22}, {m_courseTitle, 8}};
    for (const auto &[line, before] : lines) {
        addGap(before);
        m_column->addWidget(line);
        // `addGap` has just run for this line, so the last entry is the gap above the university.
        // It is remembered because it has to close when there is no university.
        if (line == m_university)
            m_universityGap = m_gaps.back().first;
    }
    m_category = new TagLabel(this);
    m_category->setObjectName(QStringLiteral("certificate_category_pill"));
    addGap(12);
    m_column->addWidget(m_category, 0, Qt::AlignHCenter);

    m_divider = hairlineDivider(this);
    addGap(26);
    m_column->addWidget(m_divider);
    addGap(22);

    m_bottom = new QBoxLayout(QBoxLayout::LeftToRight);
    m_bottom->setSpacing(24);
    auto *meta = new QWidget(this);
    auto *metaFlow = new FlowLayout(meta, 28, 14);
    m_issueDate = _buildMetaItem(QStringLiteral("certificate_issue_date_value"));
    m_grade = _buildMetaItem(QStringLiteral("certificate_grade_value"));
    m_faculty = _buildMetaItem(QStringLiteral("certificate_faculty_value"));
    // The boxes were made as children of the card; here they become children of the widget whose
    // flow layout arranges them.
    for (const MetaItem *item : {&m_issueDate, &m_grade, &m_faculty}) {
        item->box->setParent(meta);
        metaFlow->addWidget(item->box);
    }
    // The stretch of 1 gives the items the spare width; the verification block is added below with
    // a stretch of 0.
    m_bottom->addWidget(meta, 1);

    m_verification = new QWidget(this);
    m_verification->setObjectName(QStringLiteral("certificate_verification_block"));
    m_verification->setMaximumWidth(verificationWidth);
    auto *verificationRow = new QHBoxLayout(m_verification);
    verificationRow->setContentsMargins(0, 0, 0, 0);
    verificationRow->setSpacing(12);
    m_qr = new CertificateQrTile(m_verification);
    verificationRow->addWidget(m_qr, 0, Qt::AlignVCenter);
    auto *ids = new QVBoxLayout;
    ids->setSpacing(2);
    m_codeLabel = new TextLabel(m_verification);
    m_code = new ElidingLabel(m_verification);
    m_code->setObjectName(QStringLiteral("certificate_code_value"));
    m_hashLabel = new TextLabel(m_verification);
    m_hash = new ElidingLabel(m_verification);
    m_hash->setObjectName(QStringLiteral("certificate_hash_value"));
    // An ignored horizontal policy takes the text's length out of the layout's sums. A long
    // fingerprint then gets the width that is left beside the QR tile and does not push the card
    // wider.
    for (QLabel *value : {static_cast<QLabel *>(m_code), static_cast<QLabel *>(m_hash)})
        value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    ids->addWidget(m_codeLabel);
    ids->addWidget(m_code);
    ids->addSpacing(6);
    ids->addWidget(m_hashLabel);
    ids->addWidget(m_hash);
    verificationRow->addLayout(ids, 1);
    m_bottom->addWidget(m_verification, 0, Qt::AlignVCenter);
    m_column->addLayout(m_bottom);
}

// Writes everything that can change: texts, fonts, colours, margins and gaps. It only sets values
// on existing widgets, so it may run any number of times. The outer margins are set early because
// `_applyWrap`, called near the end, reads them back.
void OfficialCertificateCard::_applyState()
{
    const bool ar = lang::isArabic();
    const bool compact = m_compact;
    const AppTheme &theme = AppTheme::current();
    const VerifiedCertificateModel &c = m_certificate;
    const QColor accent = accentFor(c);
    // Capitalised lines are spaced out, except in Arabic (spacing breaks the joins of the script).
    const auto spaced = [ar](qreal spacing) { return ar ? 0.0 : spacing; };
    // The font of the small caption lines: body font, the given size and weight, and letter
    // spacing in pixels that `spaced` turns to 0 for Arabic.
    const auto capitals = [&](qreal size, qreal spacing, int weight = 600) {
        QFont font = theme.bodyFont(size, weight);
        font.setLetterSpacing(QFont::AbsoluteSpacing, spaced(spacing));
        return font;
    };
    const qreal scale = compact ? 0.72 : 1.0;

    const int marginAcross = compact ? 20 : 44;
    const int marginDown = compact ? 18 : 38;
    m_column->setContentsMargins(marginAcross, marginDown, marginAcross, marginDown);

    // The corner radius in the style sheet is half of this side, which makes the seal a circle: 46
    // gives 23, and 34 gives 17. The glyph is 0.6 of the side, so 27.6 or 20.4.
    const int sealSide = compact ? 34 : 46;
    m_seal->setFixedSize(sealSide, sealSide);
    m_seal->setFont(MaterialIcons::font(sealSide * 0.6));
    m_seal->setStyleSheet(
        QStringLiteral("color: %1; border-radius: %2px; border: 2px solid %3;"
                       "background: qradialgradient(cx:0.35, cy:0.3, radius:0.9, fx:0.35, fy:0.3,"
                       " stop:0 #F6E27A, stop:0.55 %4, stop:1 #8C6B12);")
            .arg(AppColors::css(AppColors::argb(0xFF2A2108)), QString::number(sealSide / 2),
                AppColors::css(AppColors::withOpacity(AppColors::gold, 0.55)), AppColors::css(AppColors::gold)));
    m_wordmark->setText(lang::pick(ar, QStringLiteral("ZI ZURIR IZEVURO"), QStringLiteral("أكاديمية RO RODED")));
    {
        QFont font = theme.headingFont(15 * (compact ? 0.85 : 1.0), 800);
        font.setLetterSpacing(QFont::AbsoluteSpacing, spaced(compact ? 2 : 3));
        paint(m_wordmark, font, AppColors::textPrimary);
    }

    m_heading->setText(AppLocalizations::text(u"certs_diploma_heading"));
    {
        QFont font = theme.headingFont(compact ? 18 : 28, 800);
        font.setLetterSpacing(QFont::AbsoluteSpacing, spaced(compact ? 2 : 4));
        paint(m_heading, font, AppColors::textPrimary);
    }
    m_rule->setStyleSheet(
        QStringLiteral("background: %1; border: none; border-radius: 1px;").arg(AppColors::css(accent)));

    m_awardedTo->setText(AppLocalizations::text(u"certs_awarded_to"));
    paint(m_awardedTo, capitals(compact ? 10 : 12, 2.5), AppColors::textMuted);
    m_studentName->setText(c.studentName());
    paint(m_studentName, theme.headingFont(compact ? 24 : 38, 800), AppColors::gold);
    m_university->setText(c.universityOrOrg());
    // A hidden widget takes no room in the layout, but the spacer above it still would; the loop
    // over `m_gaps` closes that one.
    m_university->setVisible(!c.universityOrOrg().isEmpty());
    paint(m_university, theme.bodyFont(compact ? 12 : 15, 500), AppColors::textSecondary);
    m_completed->setText(AppLocalizations::text(u"certs_completed_course"));
    paint(m_completed, capitals(compact ? 10 : 12, 2), AppColors::textMuted);
    m_courseTitle->setText(c.courseTitle());
    paint(m_courseTitle, theme.headingFont(compact ? 16 : 23, 700), AppColors::textPrimary);
    m_category->setTag(c.categoryName(),
        TagLabel::Look{
            AppColors::gold, 0.12, 0.45, compact ? 10.0 : 11.0, 700, false, compact ? 10 : 12, 14, compact ? 3 : 4});

    // Vertical rhythm of the diploma.
    const auto gap = [scale](int pixels) { return int(pixels * scale); };
    for (const auto &[spacer, pixels] : m_gaps) {
        // Without a university, its line and the gap above it go.
        const bool shown = spacer != m_universityGap || !c.universityOrOrg().isEmpty();
        spacer->changeSize(0, shown ? gap(pixels) : 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    }
    // A layout does not notice `changeSize` on a spacer it already holds. Without this it could go
    // on using the old gaps.
    m_column->invalidate();

    // One row for each item under the divider. A missing issue date shows a dash, while an empty
    // grade or instructor name leaves its value blank. Only the grade's colour depends on the
    // certificate.
    const struct {
        MetaItem *item;
        const char16_t *label;
        QString value;
        QColor color;
    } meta[] = {
        {&m_issueDate, u"certs_issue_date", c.issueDate().isEmpty() ? QStringLiteral("—") : c.issueDate(),
            AppColors::white},
        {&m_grade, u"certs_grade_label", c.grade(), gradeColorFor(c)},
        {&m_faculty, u"certs_faculty_sig", c.instructorName(), AppColors::white},
    };
    for (const auto &entry : meta) {
        entry.item->label->setText(AppLocalizations::text(entry.label));
        paint(entry.item->label, capitals(compact ? 9 : 10, 1.5, 700), AppColors::textMuted);
        entry.item->value->setText(entry.value);
        paint(entry.item->value, theme.bodyFont(compact ? 13 : 15, 700), entry.color);
    }

    m_qr->setAddress(c.qrCodeUrl());
    m_codeLabel->setText(AppLocalizations::text(u"certs_credential_id"));
    m_hashLabel->setText(AppLocalizations::text(u"certs_sha_hash"));
    for (TextLabel *label : {m_codeLabel, m_hashLabel})
        paint(label, capitals(compact ? 9 : 10, 1.5, 700), AppColors::textMuted);
    // Ids and fingerprints read left to right in either language, aligned with their captions.
    for (QLabel *value : {static_cast<QLabel *>(m_code), static_cast<QLabel *>(m_hash)}) {
        value->setLayoutDirection(Qt::LeftToRight);
        // In Arabic the captions start at the right, so the values go to the right edge as well.
        // `AlignAbsolute` makes that the physical right, whatever the layout direction.
        value->setAlignment(Qt::AlignVCenter | (ar ? Qt::AlignRight | Qt::AlignAbsolute : Qt::AlignLeft));
    }
    m_code->setText(c.certificateId());
    // The tool tip gives the full id, as the label may be too narrow for it; the fingerprint below
    // gets the same.
    setPlainToolTip(m_code, c.certificateId());
    paint(m_code, theme.labelFont(compact ? 11 : 12, 700), AppColors::highlight);
    m_hash->setText(c.verificationHash());
    setPlainToolTip(m_hash, c.verificationHash());
    paint(m_hash, theme.labelFont(compact ? 10 : 11, 500), AppColors::textSecondary);

    // Screen readers get the card as one phrase: the heading, the holder and the course.
    setAccessibleName(AppLocalizations::text(u"certs_diploma_heading") + QStringLiteral(": ") + c.studentName() +
        QStringLiteral(", ") + c.courseTitle());
    // Called even though the width is unchanged, because new margins can change the result. At a
    // width of 600 the full card has 600 - 88 = 512 inside and stacks; the compact one has 600 -
    // 40 = 560 and goes side by side.
    _applyWrap(width());
    // New texts and fonts change the size the card asks for, so the layout around it must ask
    // again. The repaint after it is for the accent, radius and inset, which `paintEvent` works
    // out from the current state.
    updateGeometry();
    update();
}

// Chooses the direction of the bottom row from the space inside the margins. With the margins set
// above, the full card goes side by side from a width of 688 (600 + 2 * 44) and the compact one
// from 560 (520 + 2 * 20).
void OfficialCertificateCard::_applyWrap(int width)
{
    const QMargins margins = m_column->contentsMargins();
    const int inner = width - margins.left() - margins.right();
    const bool sideBySide = inner >= (m_compact ? sideBySideWidth - 80 : sideBySideWidth);
    const auto direction = sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // Resizes come in quick succession while a window is dragged, so the layout is touched only
    // when the direction really flips.
    if (m_bottom->direction() != direction) {
        m_bottom->setDirection(direction);
        // Beside the items the block keeps room for the id and fingerprint; under them it takes
        // the whole width.
        m_bottom->setAlignment(m_verification, sideBySide ? Qt::AlignVCenter : Qt::Alignment());
        m_verification->setMinimumWidth(sideBySide ? minimumVerificationWidth : 0);
        m_verification->setMaximumWidth(sideBySide ? verificationWidth : QWIDGETSIZE_MAX);
    }
}

void OfficialCertificateCard::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    _applyWrap(event->size().width());
}

// Qt passes a language change on to child widgets, so the card renews its own texts and needs no
// call from its owner.
void OfficialCertificateCard::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        _applyState();
    QFrame::changeEvent(event);
}

void OfficialCertificateCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = accentColor();
    const qreal radius = m_compact ? 14 : 20;
    // Pulled in by 1 on each side so that the frame line, 2 wide and centred on this edge, stays
    // inside the widget.
    const QRectF outer = QRectF(rect()).adjusted(1, 1, -1, -1);

    // Paper: a deep navy sheet with a soft glow of the accent from the top.
    QPainterPath sheet;
    sheet.addRoundedRect(outer, radius, radius);
    QLinearGradient paper(outer.topLeft(), outer.bottomRight());
    paper.setColorAt(0, AppColors::argb(0xFF121827));
    paper.setColorAt(1, AppColors::argb(0xFF07090F));
    painter.fillPath(sheet, paper);
    // The centre lies on the top edge, so only the lower half of the glow falls on the sheet. Its
    // radius follows the width: 480 for a sheet 800 wide. Filling the path and not the rectangle
    // keeps the glow within the rounded corners.
    QRadialGradient glow(QPointF(outer.center().x(), outer.top()), outer.width() * 0.6);
    glow.setColorAt(0, AppColors::withOpacity(accent, 0.16));
    glow.setColorAt(1, Qt::transparent);
    painter.fillPath(sheet, glow);

    // Frame: the accent line, and a finer inner line.
    painter.setPen(QPen(AppColors::withOpacity(accent, 0.85), 2));
    painter.drawPath(sheet);
    const qreal inset = m_compact ? 6 : 10;
    painter.setPen(QPen(AppColors::withOpacity(accent, 0.3), 1));
    // The inner line gets a smaller radius to suit its inset: 20 - 10 / 2 = 15, or 14 - 6 / 2 = 11
    // in compact form.
    painter.drawRoundedRect(outer.adjusted(inset, inset, -inset, -inset), radius - inset / 2, radius - inset / 2);
}
