/*
 * Lays out the users card once in _build() and refreshes its texts, chips and list visibility from
 * m_view in _apply(), at construction, after setView() and on a language change. setView() stores
 * the view and feeds its rows to m_model; m_sorted passes them to m_list, whose rows read role
 * options and busy marks from m_view through callbacks. Clicks and Enter leave m_view alone and go
 * out as signals, so a newly chosen chip lights up when the owner calls setView() again.
 * _applyWidth() separately turns the header between row and column.
 */
#include "presentation/views/admin/users_roles_section.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/views/admin/admin_user_rules.h"
#include "presentation/views/admin/directory_user_row.h"
#include "presentation/widgets/accessibility.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/flow_layout.h"
#include "presentation/widgets/long_list_view.h"
#include "presentation/widgets/record_list_model.h"
#include "presentation/widgets/record_sort_model.h"
#include "presentation/widgets/text_label.h"

#include <QAction>
#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

constexpr QColor usersCyan = AppColors::argb(0xFF00D2FF);

} // namespace

UsersRolesSection::UsersRolesSection(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"admin_users_section"_s);
    _build();
    // Runs on the default view, before the owner has called setView(). The directory's rows() must
    // therefore be non-null even for a default UserDirectory, because _apply() dereferences it.
    _apply();
}

void UsersRolesSection::_build()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new QFrame(this);
    card->setObjectName(u"admin_users_card"_s);
    // The object name in the selector confines background and border to this card. A bare QFrame
    // selector would also match the labels inside it, since QLabel derives from QFrame.
    card->setStyleSheet(u"QFrame#admin_users_card { background: %1; border: 1px solid %2; border-radius: 12px; }"_s.arg(
        AppColors::css(AppColors::argb(0xFF0F131A)), AppColors::css(AppColors::withOpacity(usersCyan, 0.35))));
    outer->addWidget(card);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);

    auto *head = new QWidget(card);
    // A QBoxLayout rather than a QHBoxLayout, because _applyWidth() changes its direction later.
    m_head = new QBoxLayout(QBoxLayout::LeftToRight, head);
    m_head->setContentsMargins(0, 0, 0, 0);
    m_head->setSpacing(12);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_title = new TextLabel(head);
    m_title->setObjectName(u"admin_users_title"_s);
    m_title->setWordWrap(true);
    accessibility::markAsHeading(m_title);
    m_subtitle = new TextLabel(head);
    m_subtitle->setWordWrap(true);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    m_head->addLayout(texts, 1);
    m_create = new QPushButton(head);
    m_create->setObjectName(u"admin_create_staff_btn"_s);
    m_create->setAutoDefault(false);
    m_create->setCursor(Qt::PointingHandCursor);
    m_create->setIcon(MaterialIcons::icon(u"person_add", Qt::black));
    // The focus border takes its 2px out of the padding, so the button keeps its size: 9 = 2 + 7
    // vertically and 16 = 2 + 14 horizontally. Change one of these numbers and the header shifts
    // when focus moves.
    m_create->setStyleSheet(u"QPushButton { background: %1; color: black; border: none; border-radius: 8px;"
                            u" padding: 9px 16px; %2 }"
                            u"QPushButton:focus { border: 2px solid white; padding: 7px 14px; }"_s.arg(
                                AppColors::css(usersCyan), cssFont(AppTheme::current().bodyFont(12.5, 700))));
    connect(m_create, &QPushButton::clicked, this, &UsersRolesSection::createRequested);
    m_head->addWidget(m_create, 0, Qt::AlignVCenter);
    column->addWidget(head);

    auto *chips = new QWidget(card);
    auto *chipFlow = new FlowLayout(chips, 8, 8);
    chipFlow->setContentsMargins(0, 0, 0, 0);
    // The chips are made once, in the order of chipKeys(), and get their text and colours in
    // _apply(), since both depend on the view. Each handler holds its own copy of the key because
    // it outlives the loop.
    for (const QString &key : adminusers::chipKeys()) {
        auto *chip = new QPushButton(chips);
        chip->setObjectName(u"admin_role_filter_"_s + key);
        chip->setAutoDefault(false);
        chip->setCursor(Qt::PointingHandCursor);
        connect(chip, &QPushButton::clicked, this, [this, key] { emit filterChosen(key); });
        chipFlow->addWidget(chip);
        m_chips[key] = chip;
    }
    column->addWidget(chips);

    auto *searchRow = new QHBoxLayout;
    searchRow->setSpacing(10);
    m_search = new QLineEdit(card);
    m_search->setObjectName(u"admin_user_search_field"_s);
    m_search->addAction(MaterialIcons::icon(u"search", AppColors::textMuted), QLineEdit::LeadingPosition);
    m_search->setStyleSheet(u"QLineEdit { background: %1; color: white; border: 1px solid %2; border-radius: 8px;"
                            u" padding: 6px 8px; %3 }"
                            u"QLineEdit:focus { border: 1px solid %4; }"_s.arg(AppColors::css(AppColors::argb(0xFF090B10)),
                                AppColors::css(AppColors::withOpacity(AppColors::white, 0.12)),
                                cssFont(AppTheme::current().bodyFont(12.5)), AppColors::css(usersCyan)));
    // Enter and the button send the same signal, which carries no text; the receiver fetches it
    // with searchText().
    connect(m_search, &QLineEdit::returnPressed, this, &UsersRolesSection::searchRequested);
    searchRow->addWidget(m_search, 1);
    m_searchButton = new QPushButton(card);
    m_searchButton->setObjectName(u"admin_user_search_btn"_s);
    m_searchButton->setAutoDefault(false);
    m_searchButton->setCursor(Qt::PointingHandCursor);
    // Here the normal state already has a 1px border, so focus takes just one pixel from the
    // padding: 1 + 7 = 2 + 6 and 1 + 16 = 2 + 15.
    m_searchButton->setStyleSheet(u"QPushButton { color: %1; background: transparent; border: 1px solid %2;"
                                  u" border-radius: 8px; padding: 7px 16px; %3 }"
                                  u"QPushButton:focus { border: 2px solid %1; padding: 6px 15px; }"_s.arg(
                                      AppColors::css(usersCyan), AppColors::css(AppColors::withOpacity(usersCyan, 0.5)),
                                      cssFont(AppTheme::current().bodyFont(12.5, 600))));
    connect(m_searchButton, &QPushButton::clicked, this, &UsersRolesSection::searchRequested);
    searchRow->addWidget(m_searchButton);
    column->addLayout(searchRow);

    m_empty = new TextLabel(card);
    m_empty->setObjectName(u"admin_users_empty"_s);
    m_empty->setWordWrap(true);
    column->addWidget(m_empty);

    m_model = new RecordListModel<DirectoryUser>(this);
    // Each column pairs a key with a "comes before" test that must be a strict ordering, false for
    // equal values. The section itself never asks for a sort.
    m_model->setColumns({{u"name"_s,
                             [](const DirectoryUser &a, const DirectoryUser &b) {
                                 // Ignoring case puts "adam" before "Beth"; a plain comparison
                                 // would put the capital letter first.
                                 return a.name().compare(b.name(), Qt::CaseInsensitive) < 0;
                             }},
        {u"email"_s, [](const DirectoryUser &a, const DirectoryUser &b) { return a.email() < b.email(); }},
        {u"role"_s, [](const DirectoryUser &a, const DirectoryUser &b) { return a.role() < b.role(); }},
        {u"wallet"_s,
            [](const DirectoryUser &a, const DirectoryUser &b) { return a.walletBalance() < b.walletBalance(); }}});
    m_sorted = new RecordSortModel(this);
    m_sorted->setSourceModel(m_model);
    m_list = new LongListView(card);
    m_list->setObjectName(u"admin_users_list"_s);
    m_list->setSpacing(10);
    // The callbacks look into m_view when a row calls them rather than copying it when the row is
    // made, so a row built earlier sees the current role options and busy ids once it is bound
    // again. They capture this section, which owns the list through its card.
    m_list->setRowFactory([this](QWidget *parent) {
        DirectoryUserRow::Host host;
        host.roleOptions = [this] { return m_view.roleOptions; };
        host.isBusy = [this](qint64 id) { return m_view.busyUserIds.contains(id); };
        host.openProfile = [this](const DirectoryUser &user) { emit profileRequested(user); };
        host.changeRole = [this](const DirectoryUser &user, const QString &role) {
            emit roleChangeRequested(user, role);
        };
        host.toggleSuspend = [this](const DirectoryUser &user) { emit suspendRequested(user); };
        return new DirectoryUserRow(std::move(host), parent);
    });
    m_list->setModel(m_sorted);
    // The row number counts in the sorted order, so the record must be taken through m_sorted; the
    // same number in m_model could be another account. Records without a positive id open no
    // profile.
    connect(m_list, &LongListView::activated, this, [this](int row) {
        const DirectoryUser &user = recordAt<DirectoryUser>(m_sorted->index(row, 0));
        if (user.id() > 0)
            emit profileRequested(user);
    });
    column->addWidget(m_list);
}

QString UsersRolesSection::searchText() const
{
    return m_search->text();
}

void UsersRolesSection::setView(const UsersRolesView &view)
{
    // Compares the identity of the row lists, not their contents, and must do so before m_view is
    // overwritten. A list edited in place would count as unchanged, so new data has to arrive as a
    // new list object. Keeping the same list avoids resetting the model when just busy marks or
    // role options changed.
    const bool newRows = view.directory.rows() != m_view.directory.rows();
    m_view = view;
    if (newRows)
        m_model->setRecords(m_view.directory.rows());
    else
        m_list->rebindRows(); // busy marks and role options
    _apply();
}

// Safe to repeat: it rewrites texts, styles and visibility from m_view and the current language,
// and leaves the typed search text untouched.
void UsersRolesSection::_apply()
{
    const bool ar = lang::isArabic();
    const AppTheme &theme = AppTheme::current();
    m_title->setStyleSheet(u"color: white; %1"_s.arg(cssFont(theme.bodyFont(15.5, 700))));
    m_title->setText(lang::pick(ar, u"Users & Departmental Roles Directory"_s, u"دليل المستخدمين وأدوار الأقسام"_s));
    m_subtitle->setStyleSheet(
        u"color: %1; %2"_s.arg(AppColors::css(AppColors::argb(0xFF8292A8)), cssFont(theme.bodyFont(12))));
    m_subtitle->setText(lang::pick(ar,
        u"Assign Auditors, Accountants, Instructors, and Students. Admin accounts are managed exclusively by SuperAdmin."_s,
        u"تعيين المدققين والمحاسبين والمدربين والطلاب. تُدار حسابات المسؤولين حصرياً عبر المدير الأعلى (SuperAdmin)."_s));
    m_create->setText(buttonText(lang::pick(ar, u"Create Staff / User"_s, u"إنشاء موظف / مستخدم"_s)));
    for (const auto &[key, chip] : m_chips) {
        // A role filter that matches none of the keys leaves all chips in the unchosen style.
        const bool chosen = key == m_view.roleFilter;
        chip->setText(adminusers::chipLabel(key, m_view.directory, ar));
        // As with the search button, border plus padding stays constant on focus: 1 + 5 = 2 + 4
        // and 1 + 12 = 2 + 11. The focus ring is white on the chosen chip because cyan would
        // vanish against its cyan fill.
        chip->setStyleSheet(
            u"QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 14px; padding: 5px 12px; %4 }"
            u"QPushButton:focus { border: 2px solid %5; padding: 4px 11px; }"_s.arg(
                AppColors::css(chosen ? usersCyan : AppColors::argb(0xFF090B10)),
                AppColors::css(chosen ? QColor(Qt::black) : AppColors::withOpacity(AppColors::white, 0.7)),
                AppColors::css(chosen ? usersCyan : AppColors::withOpacity(AppColors::white, 0.12)),
                cssFont(theme.bodyFont(11.5, chosen ? 700 : 500)), AppColors::css(chosen ? Qt::white : usersCyan)));
        chip->setChecked(chosen);
        // Gives screen readers the selection that is otherwise shown by colour, and clears it from
        // a chip that is no longer chosen.
        chip->setAccessibleDescription(chosen ? lang::pick(ar, u"Selected"_s, u"محدد"_s) : QString());
    }
    m_search->setPlaceholderText(lang::pick(
        ar, u"Search users by name, email, or referral code..."_s, u"ابحث بالاسم أو البريد الإلكتروني أو رمز الإحالة..."_s));
    m_searchButton->setText(lang::pick(ar, u"Search"_s, u"بحث"_s));
    m_empty->setStyleSheet(
        u"color: %1; %2"_s.arg(AppColors::css(AppColors::textMuted), cssFont(theme.bodyFont(12.5))));
    m_empty->setText(lang::pick(
        ar, u"No users match the current role filter."_s, u"لا يوجد مستخدمون يطابقون تصفية الدور الحالية."_s));
    // The message and the list swap places, so one of them is shown at a time.
    const bool empty = m_view.directory.rows()->empty();
    m_empty->setVisible(empty);
    m_list->setVisible(!empty);
}

void UsersRolesSection::_applyWidth()
{
    // The limit itself counts as wide: 599 gives the column, 600 the row.
    const bool narrow = width() < narrowBelow;
    // m_narrow starts without a value, so the first resize always sets the layout. After that,
    // work is done only when the limit is crossed, not at each step of a drag.
    if (m_narrow == narrow)
        return;
    m_narrow = narrow;
    m_head->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // In the column, vertical centring alone would let the button stretch across the full width;
    // the leading alignment keeps its natural width and mirrors in a right-to-left layout.
    m_head->setAlignment(m_create, narrow ? (Qt::AlignLeading | Qt::AlignTop) : Qt::AlignVCenter);
}

void UsersRolesSection::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _applyWidth();
}

void UsersRolesSection::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        _apply();
}
