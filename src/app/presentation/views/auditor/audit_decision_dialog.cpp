/*
 * Puts one course's approve or decline decision to the auditor in a modal form and hands the typed
 * text to a callback. The constructor builds both variants from the same widgets, choosing words,
 * colours and heights by kind; ask() creates the dialog, connects the callback to finished and
 * opens it. The main button and Ctrl+Enter both lead to _confirm(), which holds the dialog open
 * while a decline's feedback is too short and accepts otherwise. _fitContent() sizes the scroll
 * area from its content, so it has to run again when that content grows.
 */
#include "presentation/views/auditor/audit_decision_dialog.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "data/models/audit_course.h"
#include "presentation/views/auditor/auditor_texts.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/text_label.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>

#include <algorithm>

namespace {

constexpr QColor dialogGreen = AppColors::argb(0xFF10B981);
// Declining uses two reds: this one fills the main button, while dialogRedBorder draws the panel
// border, the title icon, the field's focus border and the error text.
constexpr QColor dialogRed = AppColors::argb(0xFFD41838);
constexpr QColor dialogRedBorder = AppColors::argb(0xFFFF2A4B);

} // namespace

AuditDecisionDialog::AuditDecisionDialog(Kind kind, const AuditCourse &course, bool isAr, QWidget *parent)
    : DialogFrame(parent), m_kind(kind), m_isAr(isAr)
{
    const bool approve = kind == Approve;
    // The language is fixed by the isAr given at construction; _confirm() uses the stored m_isAr,
    // so a later error matches the rest of the dialog.
    const auto tr = [isAr](const char16_t *en, const char16_t *ar) {
        return lang::pick(isAr, QString::fromUtf16(en), QString::fromUtf16(ar));
    };
    setObjectName(approve ? QStringLiteral("auditor_approve_dialog") : QStringLiteral("auditor_decline_dialog"));
    setDismissOnClickOutside(true);
    setPanelWidth(approve ? 480 : 440);
    setPanelBorder(approve ? dialogGreen : dialogRedBorder, 1);
    setLayoutDirection(isAr ? Qt::RightToLeft : Qt::LeftToRight);
    const AppTheme &theme = AppTheme::current();

    TextLabel *title = addTitleRow(approve ? QStringLiteral("check_circle") : QStringLiteral("cancel"),
        approve ? dialogGreen : dialogRedBorder);
    title->setText(approve ? tr(u"Approve & Publish Course", u"اعتماد ونشر الدورة")
                           : tr(u"Decline Course With Feedback", u"رفض الدورة مع إرفاق ملاحظات"));

    // The content scrolls when the window is too low for it.
    auto *scroll = new QScrollArea(panel());
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, which lets the labels wrap; with the horizontal
    // bar off, wider content would be cut.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents); // as high as its content allows
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    // Has no parent yet: scroll->setWidget() below takes ownership.
    auto *content = new QWidget;
    auto *body = new QVBoxLayout(content);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(10);

    // Isolated so that a title in one script doesn't reorder the sentence of the other around it.
    const QString quoted = lang::isolated(auditortexts::title(course, isAr));
    auto *message = new TextLabel(content);
    // Built from the dialog's own name, so setObjectName() above has to run first; an approval
    // gives "auditor_approve_dialog_message".
    message->setObjectName(objectName() + QStringLiteral("_message"));
    message->setWordWrap(true);
    message->setText(approve ? tr(u"Publish \"%1\" live to the Orvana catalog?", u"هل تريد نشر دورة \"%1\" مباشرة في كتالوج Orvana؟").arg(quoted)
                             : tr(u"Explain what needs to be fixed in \"%1\" so the instructor can revise and resubmit.",
                                   u"وضّح التعديلات المطلوبة في دورة \"%1\" ليتمكن المدرب من تصحيحها وإعادة تقديمها.")
                                   .arg(quoted));
    message->setStyleSheet(
        QStringLiteral("color: %1; %2").arg(AppColors::css(AppColors::textSecondary), cssFont(theme.bodyFont(13))));
    body->addWidget(message);

    auto *label = new TextLabel(content);
    label->setWordWrap(true);
    label->setText(approve ? tr(u"Optional QA Approval Note", u"ملاحظة اعتماد الجودة (اختياري)")
                           : tr(u"Required Auditor Feedback", u"ملاحظات المدقق (إلزامي)"));
    label->setStyleSheet(
        QStringLiteral("color: %1; %2").arg(AppColors::css(AppColors::textSecondary), cssFont(theme.bodyFont(12, 600))));
    body->addWidget(label);

    m_field = new QPlainTextEdit(content);
    m_field->setObjectName(approve ? QStringLiteral("auditor_approve_notes_field") : QStringLiteral("auditor_decline_notes_field"));
    m_field->setPlaceholderText(approve ? tr(u"Audio, video, and curriculum verified.",
                                              u"تم التحقق من جودة الصوت والفيديو والمنهج الدراسي.")
                                        : tr(u"Example: Lesson 2 audio levels clip at 04:15; missing project files.",
                                              u"مثال: مستوى الصوت في الدرس الثاني مرتفع عند 04:15؛ ملفات المشروع مفقودة."));
    // Read from the label, so the label's text must be set before this line.
    m_field->setAccessibleName(label->text());
    // Tab moves on to the buttons instead of typing a tab character, which keeps the form usable
    // from the keyboard.
    m_field->setTabChangesFocus(true);
    m_field->setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; color: %2; border: 1px solid %3;"
                                          " border-radius: 8px; padding: 6px; %4 }"
                                          "QPlainTextEdit:focus { border-color: %5; }")
                               .arg(AppColors::css(AppColors::sunkenSurface), AppColors::css(AppColors::textPrimary),
                                   AppColors::css(AppColors::hairline), cssFont(theme.bodyFont(13)),
                                   AppColors::css(approve ? dialogGreen : dialogRedBorder)));
    const int lines = approve ? 2 : 4;
    const QFontMetrics metrics(theme.bodyFont(13));
    // With a line spacing of 18 an approval gets 2 * 18 + 22 = 58 pixels and a decline 4 * 18 + 22
    // = 94; the 22 includes 14 for padding and border above and below.
    m_field->setFixedHeight(metrics.lineSpacing() * lines + 22);
    m_field->installEventFilter(this);
    if (!approve)
        m_field->setPlainText(course.reviewNotes()); // the feedback of an earlier decline
    label->setBuddy(m_field);
    body->addWidget(m_field);

    // Built for both kinds, but shown just by the decline branch of _confirm().
    m_error = new TextLabel(content);
    m_error->setObjectName(QStringLiteral("auditor_decline_notes_error"));
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: %1; %2").arg(AppColors::css(dialogRedBorder), cssFont(theme.bodyFont(12))));
    m_error->hide();
    body->addWidget(m_error);
    scroll->setWidget(content);
    column()->addWidget(scroll, 1);
    // _fitContent() reaches the content through m_scroll->widget(), so both setWidget() and this
    // assignment come before it.
    m_scroll = scroll;
    _fitContent();

    auto *actions = new QHBoxLayout;
    actions->setSpacing(10);
    actions->addStretch(1);
    m_cancel = new QPushButton(buttonText(tr(u"Cancel", u"إلغاء")), panel());
    m_cancel->setObjectName(QStringLiteral("auditor_decision_cancel_btn"));
    AppTheme::setVariant(m_cancel, QStringLiteral("text"));
    // Push buttons in a QDialog are auto-default unless told otherwise, which would let Enter
    // press one of them from another control. It is turned off on both buttons.
    m_cancel->setAutoDefault(false);
    m_confirm = new QPushButton(panel());
    m_confirm->setObjectName(approve ? QStringLiteral("auditor_confirm_approve_btn") : QStringLiteral("auditor_confirm_decline_btn"));
    m_confirm->setText(buttonText(approve ? tr(u"Approve & Publish", u"اعتماد ونشر") : tr(u"Decline Course", u"رفض الدورة")));
    const QColor fill = approve ? dialogGreen : dialogRed;
    // One ink for icon and text: black on the green fill, white on the red.
    const QColor ink = approve ? AppColors::argb(0xFF000000) : AppColors::white;
    m_confirm->setIcon(MaterialIcons::icon(approve ? u"check" : u"cancel", ink));
    m_confirm->setAutoDefault(false);
    m_confirm->setCursor(Qt::PointingHandCursor);
    m_confirm->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 8px; padding: 8px 16px; %3 }"
                       "QPushButton:focus { border: 2px solid %4; }")
            .arg(AppColors::css(fill), AppColors::css(ink), cssFont(theme.bodyFont(13, 700)),
                AppColors::css(AppColors::white)));
    actions->addWidget(m_cancel);
    actions->addWidget(m_confirm);
    column()->addLayout(actions);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, &AuditDecisionDialog::_confirm);
}

// Returns at once, since open() doesn't block; the answer comes later through `confirmed`. The
// returned pointer dangles once the dialog has closed and deleted itself.
AuditDecisionDialog *AuditDecisionDialog::ask(
    QWidget *parent, Kind kind, const AuditCourse &course, bool isAr, Confirmed confirmed)
{
    auto *dialog = new AuditDecisionDialog(kind, course, isAr, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // finished is emitted for accept and reject alike, so the result decides whether the callback
    // runs. The text is copied out before the field is cleared.
    connect(dialog, &QDialog::finished, dialog, [dialog, confirmed = std::move(confirmed)](int result) {
        const QString text = dialog->m_field->toPlainText().trimmed();
        dialog->m_field->clear(); // the text leaves with the dialog
        if (result == QDialog::Accepted && confirmed)
            confirmed(text);
    });
    dialog->open();
    dialog->m_field->setFocus();
    // A decline may start with earlier notes; the cursor goes behind them so that typing continues
    // the text.
    dialog->m_field->moveCursor(QTextCursor::End);
    return dialog;
}

void AuditDecisionDialog::_confirm()
{
    // Approval passes with any text, even none. A decline with "  ok  " trims to 2 units and is
    // held back.
    if (m_kind == Decline && !auditortexts::feedbackAccepted(m_field->toPlainText())) {
        m_error->setText(lang::pick(m_isAr, QStringLiteral("Enter at least 5 characters of feedback."),
            QStringLiteral("يرجى إدخال 5 أحرف على الأقل في ملاحظات المراجعة.")));
        m_error->show(); // until the dialog closes
        // The error line has just made the content higher, so the old minimum height would no
        // longer show it whole.
        _fitContent();
        return;
    }
    accept();
}

void AuditDecisionDialog::_fitContent()
{
    // The content shows whole up to a height; beyond it, it scrolls.
    constexpr int tallest = 460;
    QWidget *content = m_scroll->widget();
    content->adjustSize();
    // A content hint of 380 gives a minimum of 380; a hint of 600 is capped at 460 and the rest
    // scrolls. refit() follows so that it works with the new minimum.
    m_scroll->setMinimumHeight(std::min(content->sizeHint().height(), tallest));
    refit();
}

bool AuditDecisionDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Takes the main Enter key and the keypad's. The modifier is tested as a bit, so
        // Ctrl+Shift+Enter confirms too.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && (key->modifiers() & Qt::ControlModifier)) {
            // click() takes the same path as the mouse, including the length check in _confirm().
            // Returning true keeps the key from the field.
            m_confirm->click();
            return true;
        }
    }
    return DialogFrame::eventFilter(watched, event);
}
