/*
 * Shows a page of expandable questions beside a support ticket form, with the desk's contact
 * details below, and sends the ticket through the API client. The constructor builds every widget
 * once, mostly without text; _applyState then fills in texts, errors and the busy look from
 * m_state and the current language, and ends in _applyWidth, which arranges the two main blocks.
 * Events follow the same path: they change m_state or a button's checked state and call
 * _applyState again. The question tiles and the department entries are matched to their static
 * lists by index, so both sides must keep the same order.
 */
#include "presentation/views/support/academy_support_view.h"

#include "core/constants/app_colors.h"
#include "core/constants/support_desk.h"
#include "core/localization/app_localizations.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "data/models/json_read.h"
#include "data/services/api_service_catalogue.h"
#include "presentation/pages/page_task.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/busy_button.h"
#include "presentation/widgets/decorations.h"
#include "presentation/widgets/focus_chain.h"
#include "presentation/widgets/form_field.h"
#include "presentation/widgets/notice_host.h"
#include "presentation/widgets/text_field.h"
#include "presentation/widgets/text_label.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

struct FaqEntry {
    QString qEn;
    QString aEn;
    QString qAr;
    QString aAr;
};

// Built on the first call and kept for the life of the program, so references to entries stay
// valid. The position of an entry gives its tile's number and is how _applyState finds its texts;
// adding one here is enough to get another tile.
const std::vector<FaqEntry> &faq()
{
    static const std::vector<FaqEntry> entries = {
        {u"How do I download course resources and project files?"_s,
            u"Open the Project Assets page from the sidebar. Every workbook, slide deck, source file, template and "
            u"project file of a course is there as soon as you are enrolled in it."_s,
            u"كيف أقوم بتحميل مصادر الدورة وملفات المشاريع العملية؟"_s,
            u"افتح صفحة ملفات المشاريع من القائمة الجانبية. تجد هناك جميع كتب العمل والعروض والشيفرات المصدرية "
            u"والقوالب وملفات المشاريع الخاصة بالدورة بمجرد تسجيلك فيها."_s},
        {u"How do I take course exams and claim my certificate?"_s,
            u"Once you have completed every lesson of a course, its timed final exam opens on the Exams page. A score "
            u"of 80% or more issues a signed digital certificate with a verifiable QR code."_s,
            u"كيف أتقدم للامتحان النهائي وإصدار الشهادة المعتمدة؟"_s,
            u"بعد إكمال جميع دروس الدورة يُفتح الامتحان النهائي المؤقت في صفحة الامتحانات. الحصول على 80% أو أكثر "
            u"يصدر شهادة رقمية موقعة مع رمز QR قابل للتحقق."_s},
        {u"How does the Student Wallet and referral MLM commission work?"_s,
            u"Share your personal referral link or code. When colleagues enrol, commissions of 15% (tier 1), 5% "
            u"(tier 2) and 2% (tier 3) are paid into your wallet, ready to withdraw or to spend on new courses."_s,
            u"كيف تعمل محفظة الطالب وعمولات برنامج الإحالة MLM؟"_s,
            u"شارك رابط الإحالة أو الرمز الخاص بك. عند تسجيل زملائك تُضاف إلى محفظتك عمولات بنسبة 15% (المستوى 1) "
            u"و5% (المستوى 2) و2% (المستوى 3)، يمكنك سحبها أو استخدامها لشراء دورات جديدة."_s},
    };
    return entries;
}

constexpr QColor submitRed = AppColors::argb(0xFFFF2A4B);

} // namespace

// The first member is the fixed key sent as the ticket's category and kept in m_state; the other
// two are the English and Arabic labels. Changing a label affects only the screen, changing a key
// changes what the server receives.
const std::vector<AcademySupportView::Department> &AcademySupportView::departments()
{
    static const std::vector<Department> list = {
        {u"curriculum"_s, u"Course Curriculum & Assets"_s, u"منهاج الدورات وملفات المشاريع"_s},
        {u"exam"_s, u"Certificate & Exam Verification"_s, u"التحقق من الشهادات والامتحانات"_s},
        {u"wallet"_s, u"Student Wallet & Payouts"_s, u"محفظة الطالب والأرباح"_s},
    };
    return list;
}

// The context serves only to make the client. _build must come first, because _applyState writes
// to the widgets it creates.
AcademySupportView::AcademySupportView(PageContext context, QWidget *parent)
    : QWidget(parent), m_api(context.makeClient())
{
    setObjectName(u"academy_support_view"_s);
    _build();
    _applyState();
}

// ----- Building ------------------------------------------------------------------------------

void AcademySupportView::_build()
{
    m_column = scrollingPageColumn(this);
    QWidget *content = m_column->parentWidget();
    m_column->setSpacing(22);

    auto *header = new QVBoxLayout;
    header->setSpacing(6);
    m_badge = new TextLabel(TextRole::LabelSmall, content);
    m_badge->setObjectName(u"support_badge"_s);
    m_badge->setStyleSheet(u"color: %1; font-weight: 700;"_s.arg(AppColors::css(AppColors::highlight)));
    m_title = new TextLabel(content);
    m_title->setObjectName(u"support_title"_s);
    m_title->setWordWrap(true);
    accessibility::markAsHeading(m_title);
    header->addWidget(m_badge);
    header->addWidget(m_title);
    m_column->addLayout(header);

    m_faq = _buildFaqSection();
    m_form = _buildTicketForm();
    // Stays empty here: _applyWidth puts the questions and the form into it, as their order and
    // stretch depend on the width. Adding them to the layout also moves them from this widget,
    // their first parent, into the scrolled content.
    m_main = new QBoxLayout(QBoxLayout::LeftToRight);
    m_main->setSpacing(22);
    m_column->addLayout(m_main);
    m_column->addWidget(_buildContactFooter());
    m_column->addStretch(1);
}

// Builds one tile per entry, without texts, as _applyState sets those in the current language.
// Each question button is checkable, and its checked state is the only record of whether the
// answer is open.
QWidget *AcademySupportView::_buildFaqSection()
{
    auto *section = new QWidget(this);
    section->setObjectName(u"support_faq_section"_s);
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_faqCaption = new TextLabel(TextRole::LabelSmall, section);
    m_faqCaption->setObjectName(u"support_faq_caption"_s);
    m_faqCaption->setStyleSheet(u"color: %1; font-weight: 700;"_s.arg(AppColors::css(AppColors::textMuted)));
    column->addWidget(m_faqCaption);
    for (std::size_t i = 0; i < faq().size(); ++i) {
        // Keys count from 1 while the list counts from 0: the first entry gets
        // "support_faq_tile_1", the frame "support_faq_tile_1_box" and the answer
        // "support_faq_answer_1".
        const QString key = u"support_faq_tile_%1"_s.arg(i + 1);
        auto *tile = new QFrame(section);
        tile->setObjectName(key + u"_box"_s);
        AppTheme::setVariant(tile, u"card"_s);
        auto *tileColumn = new QVBoxLayout(tile);
        tileColumn->setContentsMargins(6, 4, 6, 4);
        tileColumn->setSpacing(0);
        auto *question = new QToolButton(tile);
        question->setObjectName(key);
        question->setCheckable(true);
        question->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        question->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        question->setAutoRaise(true);
        question->setCursor(Qt::PointingHandCursor);
        question->setStyleSheet(u"QToolButton { color: %1; font-weight: 600; text-align: left; padding: 10px 8px;"
                                u" border: none; }"_s.arg(AppColors::css(AppColors::textPrimary)));
        auto *answer = new TextLabel(TextRole::BodyMedium, tile);
        answer->setObjectName(u"support_faq_answer_%1"_s.arg(i + 1));
        answer->setWordWrap(true);
        answer->setContentsMargins(10, 0, 10, 12);
        answer->setVisible(false);
        tileColumn->addWidget(question);
        tileColumn->addWidget(answer);
        column->addWidget(tile);
        // The new checked state is read back in _applyState, so the argument is ignored. Tiles do
        // not affect each other, and several answers can be open at once.
        connect(question, &QToolButton::toggled, this, [this](bool) { _applyState(); });
        // Appended in the order of faq(), which _applyState relies on when it pairs tile i with
        // entry i.
        m_faqTiles.push_back({question, answer});
    }
    column->addStretch(1);
    return section;
}

QWidget *AcademySupportView::_buildTicketForm()
{
    auto *box = new QFrame(this);
    box->setObjectName(u"support_ticket_card"_s);
    AppTheme::setVariant(box, u"card"_s);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(20, 18, 20, 20);
    column->setSpacing(12);
    auto *heading = new QHBoxLayout;
    heading->setSpacing(10);
    heading->addWidget(decorativeGlyph(box, u"support_agent", 22, AppColors::highlight));
    m_formHeading = new TextLabel(TextRole::TitleMedium, box);
    m_formHeading->setObjectName(u"support_contact_heading"_s);
    m_formHeading->setWordWrap(true);
    heading->addWidget(m_formHeading, 1);
    column->addLayout(heading);

    m_name = new FormField(u"support_name_field"_s, box);
    m_name->edit()->addAction(MaterialIcons::icon(u"person", AppColors::textMuted), QLineEdit::LeadingPosition);
    m_email = new FormField(u"support_email_field"_s, box);
    m_email->makeEmail();
    m_email->edit()->addAction(MaterialIcons::icon(u"email", AppColors::textMuted), QLineEdit::LeadingPosition);
    column->addWidget(m_name);
    column->addWidget(m_email);

    m_departmentLabel = new TextLabel(box);
    m_departmentLabel->setRole(u"fieldLabel"_s);
    m_department = new QComboBox(box);
    m_department->setObjectName(u"support_department_dropdown"_s);
    // Each item carries its key as data, so the choice survives a change of labels. The English
    // text is a placeholder until _applyState runs.
    for (const Department &department : departments())
        m_department->addItem(MaterialIcons::icon(u"category", AppColors::textMuted), department.en, department.value);
    m_departmentLabel->setBuddy(m_department);
    column->addWidget(m_departmentLabel);
    column->addWidget(m_department);
    // Connected after the items are added: the first insertion into an empty box selects index 0,
    // and that signal would otherwise overwrite the department m_state starts with. An index below
    // 0 means that nothing is selected, and then the last choice is kept.
    connect(m_department, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            m_state.department = m_department->itemData(index).toString();
    });

    m_messageLabel = new TextLabel(box);
    m_messageLabel->setRole(u"fieldLabel"_s);
    m_message = new QPlainTextEdit(box);
    m_message->setObjectName(u"support_message_field"_s);
    // Tab moves on to the submit button instead of typing a tab character, so the form can be
    // walked through by keyboard.
    m_message->setTabChangesFocus(true);
    // Measured once, when the form is built: with a line spacing of 16 the field is 16 * 4 + 24 =
    // 88 high. Longer messages scroll inside it.
    const int lineHeight = m_message->fontMetrics().lineSpacing();
    m_message->setFixedHeight(lineHeight * 4 + 24); // four lines
    m_messageLabel->setBuddy(m_message);
    m_messageError = new TextLabel(box);
    m_messageError->setObjectName(u"support_message_field_error"_s);
    m_messageError->setRole(u"fieldError"_s);
    m_messageError->setWordWrap(true);
    column->addWidget(m_messageLabel);
    column->addWidget(m_message);
    column->addWidget(m_messageError);

    m_submit = new BusyButton(BusyButton::RingPlace::Icon, AppColors::white, box);
    m_submit->setObjectName(u"support_submit_btn"_s);
    m_submit->setIdleIcon(MaterialIcons::icon(u"send", AppColors::white));
    m_submit->setAutoDefault(false);
    m_submit->setCursor(Qt::PointingHandCursor);
    AppTheme::setVariant(m_submit, u"primary"_s);
    // The theme's filled button, on the brighter red of this form.
    m_submit->setStyleSheet(u"QPushButton[variant=\"primary\"] { background: %1; }"
                            u"QPushButton[variant=\"primary\"]:disabled { background: %2; }"_s.arg(
                                AppColors::css(submitRed), AppColors::css(AppColors::withOpacity(submitRed, 0.4))));
    column->addSpacing(4);
    column->addWidget(m_submit);
    connect(m_submit, &QPushButton::clicked, this, &AcademySupportView::_submitTicket);
    // The list gives the Tab order from top to bottom, so a new field has to be entered here at
    // its place.
    focusChain({m_name->edit(), m_email->edit(), m_department, m_message, m_submit});
    return box;
}

// Makes an icon with a text beside it and hands the label back through the text pointer, which
// must not be null because it is written without a check. The label stays empty until _applyState
// fills it.
QWidget *AcademySupportView::_buildDeskInfo(const QString &key, QStringView icon, TextLabel **text)
{
    auto *info = new QWidget(this);
    auto *row = new QHBoxLayout(info);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(decorativeGlyph(info, icon, 18, AppColors::highlight));
    *text = new TextLabel(TextRole::BodyMedium, info);
    (*text)->setObjectName(key);
    (*text)->setWordWrap(true);
    row->addWidget(*text, 1);
    return info;
}

QWidget *AcademySupportView::_buildContactFooter()
{
    auto *box = new QFrame(this);
    box->setObjectName(u"support_contact_footer"_s);
    AppTheme::setVariant(box, u"card"_s);
    m_footerRows = new QBoxLayout(QBoxLayout::LeftToRight, box);
    m_footerRows->setContentsMargins(20, 16, 20, 16);
    m_footerRows->setSpacing(18);
    m_footerRows->addWidget(_buildDeskInfo(u"support_desk_location"_s, u"location_on", &m_location), 1);
    m_footerRows->addWidget(_buildDeskInfo(u"support_desk_phone"_s, u"phone", &m_telephone), 1);
    m_footerRows->addWidget(_buildDeskInfo(u"support_desk_email"_s, u"alternate_email", &m_deskEmail), 1);
    return box;
}

// ----- Applying the state --------------------------------------------------------------------

void AcademySupportView::_applyState()
{
    // Redraws the whole page from m_state, the checked tiles and the language. It can run at any
    // time after _build and as often as needed, because it sets each value outright and never
    // builds on what was shown before.
    const AppLocalizations texts = AppLocalizations::current();
    const bool ar = texts.isAr();
    m_badge->setText(texts.translate(u"support_badge"));
    m_title->setText(texts.translate(u"support_title"));

    m_faqCaption->setText(lang::pick(ar, u"FREQUENTLY ASKED QUESTIONS"_s, u"الأسئلة الشائعة والأكثر تكراراً"_s));
    for (std::size_t i = 0; i < m_faqTiles.size(); ++i) {
        const FaqEntry &entry = faq()[i];
        FaqTile &tile = m_faqTiles[i];
        const bool open = tile.question->isChecked();
        tile.question->setText(ar ? entry.qAr : entry.qEn);
        tile.question->setIcon(MaterialIcons::icon(open ? u"expand_less" : u"expand_more", AppColors::textMuted));
        tile.answer->setText(ar ? entry.aAr : entry.aEn);
        tile.answer->setVisible(open);
    }

    m_formHeading->setText(texts.translate(u"support_contact_heading"));
    m_name->setLabelText(texts.translate(u"support_name"));
    m_email->setLabelText(texts.translate(u"support_email"));
    m_departmentLabel->setText(texts.translate(u"support_category"));
    // Item i is department i. Only the labels are replaced, then the entry whose key equals
    // m_state.department is selected. If that changes the index, the connected handler writes the
    // same key back, so nothing is lost; if no key matches, the selection stays as it was.
    for (int i = 0; i < m_department->count(); ++i) {
        const Department &department = departments()[std::size_t(i)];
        m_department->setItemText(i, ar ? department.ar : department.en);
        if (department.value == m_state.department)
            m_department->setCurrentIndex(i);
    }
    m_messageLabel->setText(texts.translate(u"support_message"));
    // The flags hold the result of the last press of submit, not of live typing. A language change
    // or an opened tile therefore shows the standing errors again, in the current language,
    // without checking the fields anew.
    m_name->setError(
        m_state.nameInvalid ? lang::pick(ar, u"Please enter your name"_s, u"يرجى إدخال الاسم"_s) : QString());
    m_email->setError(m_state.emailInvalid
            ? lang::pick(ar, u"Please enter a valid email"_s, u"يرجى إدخال بريد إلكتروني صحيح"_s)
            : QString());
    m_messageError->setText(m_state.messageInvalid
            ? lang::pick(ar, u"Please provide at least 10 characters"_s, u"يرجى كتابة 10 أحرف على الأقل"_s)
            : QString());
    // Hidden rather than just emptied, so the layout keeps no gap for it under the message field.
    m_messageError->setVisible(m_state.messageInvalid);
    AppTheme::setError(m_message, m_state.messageInvalid);

    // The running action alone decides the button's look, so label and busy state cannot disagree.
    const bool busy = m_state.submitting.isRunning();
    m_submit->setLabel(
        busy ? lang::pick(ar, u"Sending Request..."_s, u"جاري الإرسال..."_s) : texts.translate(u"support_submit"));
    m_submit->setBusy(busy);

    m_location->setText(ar ? supportdesk::locationAr() : supportdesk::locationEn());
    // Isolated as left-to-right so that the number's groups keep their order inside the
    // right-to-left Arabic page.
    m_telephone->setText(lang::isolatedLtr(supportdesk::telephone()));
    m_deskEmail->setText(supportdesk::email());
    // Usually returns at once; it does work only on the first pass, after a reset of m_shownNarrow
    // or when the width has crossed the threshold.
    _applyWidth();
}

// m_shownNarrow remembers the arrangement on screen. While it is empty it equals neither true nor
// false, so the first call always arranges the page, whatever the width. A width of exactly
// narrowBelow counts as wide.
void AcademySupportView::_applyWidth()
{
    const bool narrow = width() < narrowBelow;
    if (m_shownNarrow == narrow)
        return;
    m_shownNarrow = narrow;
    m_column->setContentsMargins(narrow ? 16 : 32, narrow ? 16 : 28, narrow ? 16 : 32, 28);
    m_title->setFont(AppTheme::current().headingFont(narrow ? 22 : 32, 800));
    // Both blocks are taken out and added again because order and stretch change together. On the
    // first pass they are not in the layout yet, and removing them then does nothing.
    m_main->removeWidget(m_faq);
    m_main->removeWidget(m_form);
    // A narrow page puts the form first, so that it is reached without scrolling past the
    // questions. A wide one puts the questions first and shares the width 3 to 2: with 1022
    // available and the gap of 22, they get 600 and the form 400, as long as the minimum sizes
    // allow.
    if (narrow) {
        m_main->setDirection(QBoxLayout::TopToBottom);
        m_main->addWidget(m_form);
        m_main->addWidget(m_faq);
    } else {
        m_main->setDirection(QBoxLayout::LeftToRight);
        m_main->addWidget(m_faq, 3);
        m_main->addWidget(m_form, 2);
    }
    m_footerRows->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
}

// Fires for every step of a drag, which stays cheap because _applyWidth leaves early until the
// threshold is crossed.
void AcademySupportView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _applyWidth();
}

// The reset has to come before _applyState, whose last step is _applyWidth: with the old value
// still in place that step would return early at an unchanged width and the title would keep the
// previous language's font.
void AcademySupportView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_shownNarrow.reset(); // the title's face follows the language
        _applyState();
    }
    QWidget::changeEvent(event);
}

// ----- The ticket ----------------------------------------------------------------------------

void AcademySupportView::_submitTicket()
{
    // Stops a second ticket from going out while the first is still on its way, independently of
    // how the button looks.
    if (m_state.submitting.isRunning())
        return;
    const QString name = m_name->text();
    const QString email = m_email->text();
    const QString message = m_message->toPlainText();
    // All three checks run before the decision, so the user sees every mistake at once. Each press
    // overwrites the old flags, which is also how an error goes away once its field is corrected.
    m_state.nameInvalid = !isValidName(name);
    m_state.emailInvalid = !isValidEmail(email);
    m_state.messageInvalid = !isValidMessage(message);
    if (m_state.nameInvalid || m_state.emailInvalid || m_state.messageInvalid) {
        _applyState();
        return;
    }
    // The text fields are trimmed only here, for sending; what the user typed stays as it is on
    // screen. The category is the department's key, not the label in the current language.
    ApiService::SupportTicket ticket{
        .category = m_state.department, .name = name.trimmed(), .email = email.trimmed(), .message = message.trimmed()};
    trackAction(
        this, m_state.submitting, m_api->submitSupportTicket(std::move(ticket)),
        [this](const Result<Json> &answer) {
            // A refusal leaves the form untouched, so the user can press submit again without
            // retyping. The notice shows the error text from the answer.
            if (!answer.ok()) {
                NoticeHost::show(this,
                    Notice(answer.error(), AppColors::primary)
                        .withIcon(u"error_outline"_s)
                        .withKey(u"support_ticket_error_notice"_s));
                return;
            }
            // Only an accepted ticket empties the form. The department stays chosen for a further
            // ticket, and the error flags are already false here, so the emptied fields show no
            // errors.
            m_name->edit()->clear();
            m_email->edit()->clear();
            m_message->clear();
            NoticeHost::show(this,
                Notice(AppLocalizations::text(u"support_submitted"), AppColors::successDeep)
                    .withIcon(u"check_circle"_s)
                    .withKey(u"support_ticket_success_notice"_s));
        },
        [this] { _applyState(); });
}
