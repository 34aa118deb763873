#include "presentation/views/auditor/audit_attachment_card.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/views/auditor/auditor_texts.h"
#include "presentation/views/auditor/inspector_texts.h"
#include "presentation/views/auditor/security_badge.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/decorations.h"
#include "presentation/widgets/flow_layout.h"
#include "presentation/widgets/text_label.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>

namespace {

TextLabel *attachmentText(const QString &text, const QColor &color, const QFont &font, QWidget *parent)
{
    auto *label = new TextLabel(parent);
    label->setWordWrap(true);
    label->setText(text);
    label->setStyleSheet(QStringLiteral("color: %1; %2").arg(AppColors::css(color), cssFont(font)));
    return label;
}

} // namespace

AuditAttachmentCard::AuditAttachmentCard(const AuditAttachment &attachment, bool isAr, QWidget *parent) : QFrame(parent)
{
    using namespace inspectortexts;
    const AppTheme &theme = AppTheme::current();
    const AuditScanResult &scan = attachment.security();
    const QString id = QString::number(attachment.id());
    setObjectName(QStringLiteral("auditor_attachment_card_") + id);
    setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 10px; }")
                      .arg(objectName(), AppColors::css(AppColors::argb(0xFF0F131A)),
                          AppColors::css(attachmentBorder(scan.verdict()))));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);

    auto *first = new QHBoxLayout;
    first->setSpacing(8);
    first->addWidget(decorativeGlyph(this, QStringLiteral("attach_file"), 18, AppColors::textSecondary), 0, Qt::AlignTop);
    TextLabel *title = attachmentText(attachmentTitle(attachment), AppColors::white, theme.bodyFont(13.5, 700), this);
    title->setObjectName(QStringLiteral("auditor_attachment_title_") + id);
    first->addWidget(title, 1);
    auto *badge = new SecurityBadge(this);
    badge->setObjectName(QStringLiteral("auditor_attachment_badge_") + id);
    badge->setVerdict(scan.verdict(), isAr);
    first->addWidget(badge, 0, Qt::AlignTop);
    column->addLayout(first);

    auto *second = new FlowLayout(nullptr, 14, 6);
    const QFont mono = theme.labelFont(11.5, 500);
    if (!scan.detectedMime().isEmpty()) {
        TextLabel *mime = attachmentText(mimeLine(scan.detectedMime(), isAr), AppColors::textSecondary, mono, this);
        mime->setWordWrap(false); // one piece of the wrapping row: a type is never cut at its "/"
        second->addWidget(mime);
    }
    if (!scan.sha256().isEmpty()) {
        auto *digest = new QPushButton(this);
        digest->setObjectName(QStringLiteral("auditor_attachment_sha_") + id);
        digest->setText(buttonText(digestLine(scan.sha256(), isAr)));
        digest->setToolTip(scan.sha256().toHtmlEscaped());
        digest->setAccessibleName(QStringLiteral("SHA-256 ") + scan.sha256());
        digest->setCursor(Qt::PointingHandCursor);
        digest->setAutoDefault(false);
        digest->setStyleSheet(QStringLiteral("QPushButton { %1 color: %2; background: transparent; border: none;"
                                             " padding: 2px 0; text-align: left; }"
                                             "QPushButton:focus { text-decoration: underline; }")
                                  .arg(cssFont(mono), AppColors::css(inspectorCyan)));
        const QString whole = scan.sha256();
        connect(digest, &QPushButton::clicked, this, [this, whole] {
            QGuiApplication::clipboard()->setText(whole);
            emit digestCopied();
        });
        second->addWidget(digest);
    }
    auto *download = new QPushButton(this);
    download->setObjectName(QStringLiteral("auditor_attachment_download_") + id);
    download->setText(buttonText(lang::pick(isAr, QStringLiteral("Download to Inspect"), QStringLiteral("تنزيل للفحص"))));
    download->setIcon(MaterialIcons::icon(u"download", auditortexts::green));
    download->setCursor(Qt::PointingHandCursor);
    download->setAutoDefault(false);
    download->setStyleSheet(QStringLiteral("QPushButton { %1 color: %2; background: transparent; border: none;"
                                           " padding: 2px 4px; }"
                                           "QPushButton:hover { text-decoration: underline; }"
                                           "QPushButton:focus { border: 1px solid %2; border-radius: 4px; }")
                                .arg(cssFont(theme.bodyFont(12.5, 700)), AppColors::css(auditortexts::green)));
    connect(download, &QPushButton::clicked, this, &AuditAttachmentCard::downloadRequested);
    second->addWidget(download);
    column->addLayout(second);

    const QColor findingInk = findingColor(scan.verdict());
    int findingNumber = 0;
    for (const QString &finding : scan.findings()) {
        TextLabel *line = attachmentText(QStringLiteral("• ") + finding, findingInk, theme.bodyFont(12.5), this);
        line->setObjectName(QStringLiteral("auditor_attachment_finding_%1_%2").arg(id).arg(++findingNumber));
        column->addWidget(line);
    }

    const QStringList archive = archiveLines(scan.archiveEntries(), isAr);
    if (!archive.isEmpty()) {
        auto *box = new QFrame(this);
        box->setObjectName(QStringLiteral("auditor_attachment_archive_") + id);
        box->setStyleSheet(QStringLiteral("QFrame#%1 { background: rgba(0, 0, 0, 71); border-radius: 8px; }").arg(box->objectName()));
        auto *lines = new QVBoxLayout(box);
        lines->setContentsMargins(10, 8, 10, 8);
        lines->setSpacing(2);
        for (qsizetype i = 0; i < archive.size(); ++i) {
            TextLabel *line = attachmentText(archive[i], i == 0 ? AppColors::textSecondary : AppColors::textMuted,
                i == 0 ? theme.bodyFont(12, 700) : mono, box);
            lines->addWidget(line);
        }
        column->addWidget(box);
    }
}
