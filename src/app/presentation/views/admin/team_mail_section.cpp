/*
 * Builds the four cards for running the team's mail and keeps them in step with the data. The
 * constructor makes the widgets once; after that setView stores a whole TeamMailView in m_view,
 * and _apply copies it into texts, visibility and enabled states. Clicks leave as signals, while
 * the typed text is read through the getters. _applyFaces sets fonts and colours and has to run
 * before _apply, which measures a label. _applyWidths gives the two groups of fields their layout
 * and replaces it when the window crosses narrowBelow.
 */
#include "presentation/views/admin/team_mail_section.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/views/admin/team_mail_rules.h"
#include "presentation/views/admin/team_mailbox_row.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/admin_input.h"
#include "presentation/widgets/admin_tag.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/discard.h"
#include "presentation/widgets/flow_layout.h"
#include "presentation/widgets/progress_ring.h"
#include "presentation/widgets/long_list_view.h"
#include "presentation/widgets/tag_label.h"
#include "presentation/widgets/text_label.h"
#include "presentation/widgets/record_list_model.h"
#include "presentation/widgets/window_width_watch.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

constexpr QColor mailCyan = AppColors::argb(0xFF00D2FF);
constexpr QColor mailGreen = AppColors::argb(0xFF047857);
constexpr QColor mailErrorRed = AppColors::argb(0xFFFF4D6D);

// The fields' widths while the window is wide: user name, password, relay host, port, login, key.
constexpr int mailUserWidth = 260;
constexpr int mailPasswordWidth = 260;
constexpr int mailRelayHostWidth = 240;
constexpr int mailRelayPortWidth = 110;
constexpr int mailRelayLoginWidth = 240;
constexpr int mailRelayKeyWidth = 240;

QPushButton *mailFilledButton(const QString &key, const QColor &fill, const QColor &text, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(key);
    // Inside a QDialog a push button is auto-default and may be pressed by Enter from unrelated
    // fields. Here Enter reaches a button through mailEnterPresses.
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(u"QPushButton { background: %1; color: %2; border: none; border-radius: 8px;"
                          u" padding: 9px 18px; %3 }"
                          u"QPushButton:disabled { background: %4; color: %5; }"
                          u"QPushButton:focus { border: 2px solid %6; }"_s.arg(AppColors::css(fill),
                              AppColors::css(text), cssFont(AppTheme::current().bodyFont(13, 700)),
                              AppColors::css(AppColors::withOpacity(fill, 0.35)),
                              AppColors::css(AppColors::withOpacity(text, 0.6)), AppColors::css(AppColors::white)));
    return button;
}

// The title comes back without text, colour or font: _applyFaces styles the four titles in one
// loop and _apply sets their texts. A further title has to be added in both places.
TextLabel *mailCardTitle(const QString &key, QWidget *parent)
{
    auto *title = new TextLabel(parent);
    title->setObjectName(key);
    title->setWordWrap(true);
    accessibility::markAsHeading(title);
    return title;
}

// Enter in the field presses the button (while it is enabled).
void mailEnterPresses(AdminInput *input, QPushButton *button)
{
    // The button is the connection's context object, so the connection ends with it and the lambda
    // is not called for a deleted button.
    QObject::connect(input->lineEdit(), &QLineEdit::returnPressed, button, [button] {
        if (button->isEnabled())
            button->click();
    });
}

} // namespace

TeamMailSection::TeamMailSection(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"admin_team_mail_section"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    _buildServerCard();
    _buildAddCard();
    _buildListCard();
    _buildRelayCard();
    // The relay fields start with the defaults. _apply later updates their labels but not their
    // texts, so what is being typed survives a reload; setRelayAddress is the way to replace host
    // and port.
    m_relayPort->setText(QString::number(MailRelayState::defaultPort));
    m_relayHost->setText(MailDirectory::defaultRelayHost());
    // Faces come first: _apply measures the domain suffix, whose width depends on the font set
    // here.
    _applyFaces();
    _apply();
    // m_watch has to be set before the call below, because _applyWidths reads the window through
    // it. That call also gives m_addFields and m_relayFields their first layout.
    m_watch = new WindowWidthWatch(this, [this] { _applyWidths(); });
    _applyWidths();
}

// Each card appends itself to the section's column, so the cards stand in the order of the calls
// and the column must exist before the first one. The builders cast the card's layout to
// QVBoxLayout without a check; another layout type here would break all four casts.
QFrame *TeamMailSection::_card(const QString &key)
{
    auto *card = new QFrame(this);
    card->setObjectName(key);
    card->setAttribute(Qt::WA_StyledBackground);
    // Without the id the border would also be drawn round the labels in the card, since QLabel is
    // a QFrame.
    card->setStyleSheet(u"QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }"_s.arg(
        key, AppColors::css(AppColors::argb(0xFF0F131A)), AppColors::css(AppColors::withOpacity(AppColors::white, 0.12))));
    auto *inner = new QVBoxLayout(card);
    inner->setContentsMargins(18, 16, 18, 16);
    inner->setSpacing(12);
    layout()->addWidget(card);
    return card;
}

void TeamMailSection::_buildServerCard()
{
    QFrame *card = _card(u"admin_mail_server_card"_s);
    auto *inner = static_cast<QVBoxLayout *>(card->layout());
    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    m_serverIcon = new QLabel(card);
    accessibility::hideFromScreenReaders(m_serverIcon);
    MaterialIcons::setOn(m_serverIcon, u"mail"_s, 22, mailCyan);
    m_serverTitle = mailCardTitle(u"admin_mail_server_title"_s, card);
    m_refresh = new QToolButton(card);
    m_refresh->setObjectName(u"admin_mail_refresh_btn"_s);
    m_refresh->setIcon(MaterialIcons::icon(u"refresh", AppColors::white));
    m_refresh->setIconSize(QSize(20, 20));
    m_refresh->setCursor(Qt::PointingHandCursor);
    m_refresh->setAutoRaise(true);
    // A click only sends the signal. The button is greyed when a view with loading set comes in
    // through setView.
    connect(m_refresh, &QToolButton::clicked, this, &TeamMailSection::refreshRequested);
    header->addWidget(m_serverIcon, 0, Qt::AlignVCenter);
    header->addWidget(m_serverTitle, 1);
    header->addWidget(m_refresh, 0, Qt::AlignVCenter);
    inner->addLayout(header);
    m_addresses = new TextLabel(card);
    m_addresses->setObjectName(u"admin_mail_addresses"_s);
    m_addresses->setWordWrap(true);
    m_addresses->setTextInteractionFlags(Qt::TextSelectableByMouse);
    inner->addWidget(m_addresses);
    // The tags have a widget of their own, so that _apply can hide the whole row when there are no
    // services; the column then leaves no gap for it.
    m_services = new QWidget(card);
    m_services->setObjectName(u"admin_mail_services"_s);
    m_serviceFlow = new FlowLayout(m_services, 8, 8);
    m_serviceFlow->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(m_services);
}

void TeamMailSection::_buildAddCard()
{
    QFrame *card = _card(u"admin_mail_add_card"_s);
    auto *inner = static_cast<QVBoxLayout *>(card->layout());
    m_addTitle = mailCardTitle(u"admin_mail_add_title"_s, card);
    inner->addWidget(m_addTitle);

    // No layout is made here: _applyWidths chooses between a column and a wrapping row. The fields
    // are children of this widget from the start, so a change of layout moves them without
    // changing their owner.
    m_addFields = new QWidget(card);
    // The field and its "@domain" suffix share one box, so a wrapping row moves them together and
    // cannot part them.
    m_userBox = new QWidget(m_addFields);
    auto *userRow = new QHBoxLayout(m_userBox);
    userRow->setContentsMargins(0, 0, 0, 0);
    userRow->setSpacing(6);
    m_user = new AdminInput(u"admin_mail_local_part_input"_s, 1, m_userBox);
    m_domainSuffix = new QLabel(m_userBox);
    m_domainSuffix->setObjectName(u"admin_mail_domain_suffix"_s);
    m_domainSuffix->setTextFormat(Qt::PlainText);
    userRow->addWidget(m_user, 1, Qt::AlignTop);
    userRow->addWidget(m_domainSuffix, 0, Qt::AlignBottom);
    m_password = new AdminInput(u"admin_mail_password_input"_s, 1, m_addFields);
    m_password->lineEdit()->setEchoMode(QLineEdit::Password);
    m_create = mailFilledButton(u"admin_mail_create_btn"_s, mailCyan, Qt::black, m_addFields);
    connect(m_create, &QPushButton::clicked, this, &TeamMailSection::createRequested);
    mailEnterPresses(m_user, m_create);
    mailEnterPresses(m_password, m_create);
    inner->addWidget(m_addFields);

    const QColor green = AppColors::argb(0xFF10B981);
    m_credentials = new QFrame(card);
    m_credentials->setObjectName(u"admin_mail_credentials_box"_s);
    m_credentials->setStyleSheet(u"QFrame#admin_mail_credentials_box { background: %1; border: 1px solid %2;"
                                 u" border-radius: 8px; }"_s.arg(AppColors::css(AppColors::withOpacity(green, 0.10)),
                                     AppColors::css(AppColors::withOpacity(green, 0.40))));
    auto *credentialsRow = new QHBoxLayout(m_credentials);
    credentialsRow->setContentsMargins(12, 8, 8, 8);
    credentialsRow->setSpacing(10);
    m_credentialsText = new QLabel(m_credentials);
    m_credentialsText->setObjectName(u"admin_mail_credentials_text"_s);
    // The line must appear exactly as given. As rich text, characters such as < or & could be read
    // as markup, and what the administrator copies by hand would differ.
    m_credentialsText->setTextFormat(Qt::PlainText);
    m_credentialsText->setWordWrap(true);
    m_credentialsText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_copy = new QPushButton(m_credentials);
    m_copy->setObjectName(u"admin_mail_copy_credentials_btn"_s);
    m_copy->setAutoDefault(false);
    AppTheme::setVariant(m_copy, u"text"_s);
    // The signal carries no text; the line to copy is in the view that view() returns.
    connect(m_copy, &QPushButton::clicked, this, &TeamMailSection::copyRequested);
    credentialsRow->addWidget(m_credentialsText, 1);
    credentialsRow->addWidget(m_copy, 0, Qt::AlignVCenter);
    inner->addWidget(m_credentials);
}

void TeamMailSection::_buildListCard()
{
    QFrame *card = _card(u"admin_mail_list_card"_s);
    auto *inner = static_cast<QVBoxLayout *>(card->layout());
    m_listTitle = mailCardTitle(u"admin_mail_list_title"_s, card);
    inner->addWidget(m_listTitle);
    m_loading = new ProgressRing(28, mailCyan, card);
    m_loading->setObjectName(u"admin_mail_loading"_s);
    inner->addWidget(m_loading, 0, Qt::AlignHCenter);
    m_error = new TextLabel(card);
    m_error->setObjectName(u"admin_mail_error"_s);
    m_error->setWordWrap(true);
    inner->addWidget(m_error);
    m_empty = new TextLabel(card);
    m_empty->setObjectName(u"admin_mail_empty"_s);
    m_empty->setWordWrap(true);
    inner->addWidget(m_empty);

    // The section owns the model, which is filled in setView and stays the same object for the
    // list's whole life.
    m_rows = new RecordListModel<TeamMailbox>(this);
    m_list = new LongListView(card);
    m_list->setObjectName(u"admin_mail_list"_s);
    m_list->setSpacing(8);
    // Rows are made when they are needed, so they get callbacks, not values. isBusy reads m_view
    // at each call and gives the present state; a bool copied here would keep the state from when
    // the row was made. The callbacks capture the section, so a row must not outlive it.
    m_list->setRowFactory([this](QWidget *parent) {
        auto *row = new TeamMailboxRow(parent);
        row->isBusy = [this] { return m_view.busy; };
        row->onReset = [this](const QString &local) { emit resetRequested(local); };
        row->onRemove = [this](const QString &local) { emit removeRequested(local); };
        return row;
    });
    m_list->setModel(m_rows);
    inner->addWidget(m_list);
}

void TeamMailSection::_buildRelayCard()
{
    QFrame *card = _card(u"admin_mail_relay_card"_s);
    auto *inner = static_cast<QVBoxLayout *>(card->layout());
    auto *header = new QWidget(card);
    auto *headerFlow = new FlowLayout(header, 10, 6);
    headerFlow->setContentsMargins(0, 0, 0, 0);
    m_relayTitle = mailCardTitle(u"admin_mail_relay_title"_s, header);
    // mailCardTitle turns wrapping on, but this title shares a flow with the tag. On one line it
    // asks for its full width, and the tag follows it or moves to the next row.
    m_relayTitle->setWordWrap(false);
    // The empty text and the colour are placeholders; _apply sets both from the relay before the
    // constructor ends.
    m_relayTag = adminTag(QString(), AppColors::argb(0xFFFFB703), header);
    m_relayTag->setObjectName(u"admin_mail_relay_tag"_s);
    headerFlow->addWidget(m_relayTitle);
    headerFlow->addWidget(m_relayTag);
    inner->addWidget(header);

    m_relayFields = new QWidget(card);
    m_relayHost = new AdminInput(u"admin_mail_relay_host_input"_s, 1, m_relayFields);
    m_relayPort = new AdminInput(u"admin_mail_relay_port_input"_s, 1, m_relayFields);
    m_relayPort->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
    // The input hint only suggests a digit keyboard; the validator is what refuses other
    // characters. It takes up to five digits, so typing "25a" leaves "25", and it accepts none, so
    // the field can be emptied. The line edit is its parent because setValidator does not take
    // ownership.
    m_relayPort->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,5}"_s), m_relayPort->lineEdit()));
    m_relayLogin = new AdminInput(u"admin_mail_relay_login_input"_s, 1, m_relayFields);
    m_relayKey = new AdminInput(u"admin_mail_relay_key_input"_s, 1, m_relayFields);
    m_relayKey->lineEdit()->setEchoMode(QLineEdit::Password);
    m_saveRelay = mailFilledButton(u"admin_mail_save_relay_btn"_s, mailGreen, AppColors::white, m_relayFields);
    connect(m_saveRelay, &QPushButton::clicked, this, &TeamMailSection::saveRelayRequested);
    for (AdminInput *input : {m_relayHost, m_relayPort, m_relayLogin, m_relayKey})
        mailEnterPresses(input, m_saveRelay);
    inner->addWidget(m_relayFields);
}

// ----- What it shows -------------------------------------------------------------------------

void TeamMailSection::setView(const TeamMailView &view)
{
    // Compared before m_view is overwritten, as the old value is gone afterwards.
    const bool busyChanged = view.busy != m_view.busy;
    m_view = view;
    // m_view is already the new one here, so a row that calls isBusy while the records change gets
    // the new answer.
    m_rows->setRecords(shareList(m_view.directory.mailboxes()));
    // Whether an action runs is not part of a mailbox record, so the records alone do not tell the
    // rows about it. They are bound again only when the flag has changed.
    if (busyChanged)
        m_list->rebindRows();
    _apply();
}

// Writes all texts and states from m_view and the current language and keeps nothing from the run
// before, so it can be called again at any time. It does not touch the text typed in the fields.
void TeamMailSection::_apply()
{
    const MailDirectory &mail = m_view.directory;
    const QString &domain = mail.domain();
    // The address keeps its own direction inside an Arabic line.
    const QString atDomain = lang::isArabic() ? lang::isolatedLtr(u"@"_s + domain) : u"@"_s + domain;
    m_serverTitle->setText(lang::pick(u"Team Mail Server (%1)"_s, u"خادم بريد الفريق (%1)"_s).arg(atDomain));
    m_refresh->setToolTip(lang::pick(u"Refresh Mailboxes"_s, u"تحديث صناديق البريد"_s));
    m_refresh->setAccessibleName(lang::pick(u"Refresh Mailboxes"_s, u"تحديث صناديق البريد"_s));
    m_refresh->setEnabled(!m_view.loading);
    // Both markers are filled by one arg call. With two chained calls, a "%2F" inside the webmail
    // address would be taken for the second marker and replaced by the domain.
    m_addresses->setText(lang::pick(u"Webmail: %1  |  Browser Admin: https://%2/admin/mail"_s,
        u"بريد الويب: %1  |  لوحة المتصفح: https://%2/admin/mail"_s)
                             .arg(mail.webmail(), domain));

    // The tags are made anew each time. Deleting a layout item does not delete its widget, so the
    // tag is discarded separately, before the item that leads to it is gone.
    while (QLayoutItem *item = m_serviceFlow->takeAt(0)) {
        discardWidget(item->widget());
        delete item;
    }
    // In English a service "smtp" with the status "failed" gives the red tag "SMTP: failed", named
    // admin_mail_service_smtp.
    for (const MailDirectory::Service &service : mail.services()) {
        TagLabel *tag = adminTag(service.name.toUpper() + u": "_s + teammail::serviceStatusLabel(service.status),
            teammail::serviceStatusColor(service.status), m_services);
        tag->setObjectName(u"admin_mail_service_"_s + service.name);
        m_serviceFlow->addWidget(tag);
    }
    m_services->setVisible(!mail.services().empty());

    m_addTitle->setText(lang::pick(u"Add Team Mailbox"_s, u"إضافة صندوق بريد للفريق"_s));
    m_user->setLabel(lang::pick(u"Username (e.g. dunor)"_s, u"اسم المستخدم (مثال: dunor)"_s));
    m_domainSuffix->setText(u"@"_s + domain);
    // A suffix 90 pixels wide gives 260 + 6 + 90 = 356, which leaves the field its 260. The 6 is
    // the spacing of the row in _buildAddCard, and _applyWidths uses the same sum, so change all
    // three together. It is repeated here because a new domain changes the suffix while
    // _applyWidths returns early. In a narrow window a fixed width would undo the full-width
    // column.
    if (!m_narrow) // the user name field keeps its width beside the suffix
        m_userBox->setFixedWidth(mailUserWidth + 6 + m_domainSuffix->sizeHint().width());
    m_password->setLabel(lang::pick(u"Password (blank = auto-generate)"_s, u"كلمة المرور (فارغ = توليد تلقائي)"_s));
    m_create->setText(buttonText(lang::pick(u"Create Mailbox"_s, u"إنشاء صندوق البريد"_s)));
    // busy blocks this button and "Save Relay", and the rows ask for it through isBusy. Disabling
    // the button also stops Enter in the fields, since mailEnterPresses checks it.
    m_create->setEnabled(!m_view.busy);
    m_credentials->setVisible(m_view.credentialsLine.has_value());
    // Without a line the label is emptied as well as hidden, so earlier credentials do not stay in
    // it.
    m_credentialsText->setText(m_view.credentialsLine.value_or(QString()));
    m_copy->setText(buttonText(lang::pick(u"Copy"_s, u"نسخ"_s)));

    m_listTitle->setText(lang::pick(u"Active Mailboxes (%1)"_s, u"صناديق البريد النشطة (%1)"_s)
                             .arg(mail.mailboxes().size()));
    // The ring, the error, the empty text and the list exclude each other, in this order of
    // precedence. While loading only the ring shows, even if an error is set; after a failed load
    // with three mailboxes still in the view only the error shows, though the model keeps its
    // rows.
    m_loading->setVisible(m_view.loading);
    m_error->setVisible(!m_view.loading && m_view.error.has_value());
    m_error->setText(m_view.error.value_or(QString()));
    m_empty->setVisible(!m_view.loading && !m_view.error && mail.mailboxes().empty());
    m_empty->setText(lang::pick(u"No team mailboxes loaded yet."_s, u"لم يتم تحميل أي صناديق بريد للفريق بعد."_s));
    m_list->setVisible(!m_view.loading && !m_view.error && !mail.mailboxes().empty());

    m_relayTitle->setText(lang::pick(u"Outbound Port 587 SMTP Relay"_s, u"مرحّل SMTP الصادر عبر المنفذ 587"_s));
    // Text and colour both follow the relay's isConfigured, so they change together.
    m_relayTag->setTag(teammail::relayTagText(mail.relay()),
        TagLabel::Look{teammail::relayTagColor(mail.relay()), 0.14, 0.40, 10, 700, true, 5, 8, 3});
    m_relayHost->setLabel(lang::pick(u"SMTP Relay Host"_s, u"مضيف ترحيل SMTP"_s));
    m_relayPort->setLabel(lang::pick(u"Port"_s, u"المنفذ"_s));
    m_relayLogin->setLabel(lang::pick(u"SMTP Login / Username"_s, u"اسم مستخدم SMTP"_s));
    m_relayKey->setLabel(lang::pick(u"SMTP Key / Password"_s, u"مفتاح SMTP / كلمة المرور"_s));
    m_saveRelay->setText(buttonText(lang::pick(u"Save Relay"_s, u"حفظ المرحّل"_s)));
    m_saveRelay->setEnabled(!m_view.busy);
}

// None of these colours depends on the data, so setView leaves this out; it runs at construction
// and when the language changes.
void TeamMailSection::_applyFaces()
{
    const AppTheme &theme = AppTheme::current();
    const QString titleCss = u"color: %1; %2"_s.arg(AppColors::css(AppColors::white), cssFont(theme.bodyFont(15.5, 700)));
    for (TextLabel *title : {m_serverTitle, m_addTitle, m_listTitle, m_relayTitle})
        title->setStyleSheet(titleCss);
    m_addresses->setStyleSheet(
        u"color: %1; %2"_s.arg(AppColors::css(AppColors::textSecondary), cssFont(theme.labelFont(11.5, 500))));
    // The suffix sits at the bottom of its row; the padding lifts its text 8 pixels from that
    // edge.
    m_domainSuffix->setStyleSheet(
        u"color: %1; %2 padding-bottom: 8px;"_s.arg(AppColors::css(mailCyan), cssFont(theme.labelFont(13, 700))));
    m_credentialsText->setStyleSheet(
        u"color: %1; %2"_s.arg(AppColors::css(AppColors::white), cssFont(theme.labelFont(12, 500))));
    m_error->setStyleSheet(u"color: %1; %2"_s.arg(AppColors::css(mailErrorRed), cssFont(theme.bodyFont(13))));
    m_empty->setStyleSheet(
        u"color: %1; %2"_s.arg(AppColors::css(AppColors::argb(0xFF8292A8)), cssFont(theme.bodyFont(13))));
}

// ----- Fields ----------------------------------------------------------------------------------

QString TeamMailSection::newUserName() const { return m_user->text(); }
// An empty password is a valid answer, as the field's label offers a generated one for it.
QString TeamMailSection::newPassword() const { return m_password->text(); }

// The section does not call this itself, and setView keeps the typed text, so whoever runs the
// request decides when the fields are emptied.
void TeamMailSection::clearNewMailbox()
{
    m_user->setText(QString());
    m_password->setText(QString());
}

// The relay getters check nothing; teammail::relayPort holds the rule that turns the port's text
// into a number.
QString TeamMailSection::relayHost() const { return m_relayHost->text(); }
QString TeamMailSection::relayPortText() const { return m_relayPort->text(); }
QString TeamMailSection::relayLogin() const { return m_relayLogin->text(); }
QString TeamMailSection::relayKey() const { return m_relayKey->text(); }

// Replaces whatever is typed in the two fields; login and key stay as they are.
void TeamMailSection::setRelayAddress(const QString &host, const QString &port)
{
    m_relayHost->setText(host);
    m_relayPort->setText(port);
}

// Empties only the secret, so host, port and login remain for another save.
void TeamMailSection::clearRelayKey()
{
    m_relayKey->setText(QString());
}

// ----- Width -----------------------------------------------------------------------------------

void TeamMailSection::_applyWidths()
{
    // A window 699 wide is narrow and one 700 wide is not. While there is no window the wide
    // layout is used.
    const bool narrow = m_watch->window() && m_watch->window()->width() < narrowBelow;
    // Resizing within one range changes nothing. The layout test lets the first call through:
    // m_narrow starts as false, so a wide window would otherwise leave both groups without a
    // layout.
    if (narrow == m_narrow && m_addFields->layout())
        return;
    m_narrow = narrow;
    // Narrow: a column in which every field takes the card's width; wide: the fixed widths in a
    // row that wraps.
    const auto layOut = [narrow](QWidget *row, const QList<std::pair<QWidget *, int>> &fields, QWidget *button) {
        // A widget holds one layout at a time, so the old one has to go before the new one is made
        // with the row as its parent. On the first call this is null, which delete accepts.
        delete row->layout(); // the widgets stay; only their places go
        QLayout *layout = nullptr;
        if (narrow) {
            auto *column = new QVBoxLayout(row);
            column->setSpacing(10);
            layout = column;
        } else {
            layout = new FlowLayout(row, 12, 10);
        }
        layout->setContentsMargins(0, 0, 0, 0);
        for (const auto &[field, width] : fields) {
            if (narrow) {
                // setFixedWidth sets the minimum and the maximum, so both are released here;
                // otherwise the password field would stay 260 wide in the column.
                field->setMinimumWidth(0);
                field->setMaximumWidth(QWIDGETSIZE_MAX);
            } else {
                field->setFixedWidth(width);
            }
            layout->addWidget(field);
        }
        layout->addWidget(button);
        // Without an alignment the column would stretch the button over its full width; this keeps
        // its own width at the reading start.
        if (narrow)
            layout->setAlignment(button, Qt::AlignLeading);
    };
    layOut(m_addFields,
        {{m_userBox, mailUserWidth + 6 + m_domainSuffix->sizeHint().width()}, {m_password, mailPasswordWidth}},
        m_create);
    // In a wide window these fields need 240 + 110 + 240 + 240 = 830 pixels before gaps and
    // button, so a smaller card breaks them into several rows.
    layOut(m_relayFields,
        {{m_relayHost, mailRelayHostWidth}, {m_relayPort, mailRelayPortWidth}, {m_relayLogin, mailRelayLoginWidth},
            {m_relayKey, mailRelayKeyWidth}},
        m_saveRelay);
}

void TeamMailSection::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // The same order as in the constructor, so that the suffix is measured in its new font.
        // _applyWidths is not needed, because _apply corrects the user box's width itself.
        _applyFaces();
        _apply();
    }
}
