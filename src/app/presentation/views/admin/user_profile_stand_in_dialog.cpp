/*
 * Fills a small dialog with a text copy of one directory user at construction, so the user object
 * need not outlive the call and later changes to it do not appear.
 */
#include "presentation/views/admin/user_profile_stand_in_dialog.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "presentation/views/admin/admin_user_rules.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/text_label.h"

#include <QBoxLayout>
#include <QPushButton>

using namespace Qt::StringLiterals;

UserProfileStandInDialog::UserProfileStandInDialog(const DirectoryUser &seedUser, QWidget *parent) : DialogFrame(parent)
{
    setObjectName(u"admin_user_profile_dialog"_s);
    setDismissOnClickOutside(true);
    setPanelWidth(460);
    const bool ar = lang::isArabic();
    TextLabel *title = addTitleRow(u"person_search"_s);
    title->setText(seedUser.name());
    // The four values are substituted in one arg() call, so a "%1" inside an e-mail address stays
    // literal. section() with start 1 keeps what follows the first bullet separator of the wallet
    // line: "a  •  b  •  c" gives "b  •  c", and a line without the separator gives an empty
    // string.
    const QString lines = u"#%1\n%2\n%3\n%4"_s.arg(QString::number(seedUser.id()), seedUser.email(),
        adminusers::roleShortLabel(seedUser.role(), ar) +
            (seedUser.isSuspended() ? lang::pick(ar, u" (SUSPENDED)"_s, u" (موقوف)"_s) : QString()),
        adminusers::walletLine(seedUser.email(), seedUser.walletBalance(), ar).section(u"  •  "_s, 1));
    auto *text = new TextLabel(panel());
    text->setObjectName(u"admin_user_profile_seed"_s);
    text->setWordWrap(true);
    text->setText(lines);
    text->setStyleSheet(u"color: %1; %2"_s.arg(
        AppColors::css(AppColors::textSecondary), cssFont(AppTheme::current().bodyFont(13))));
    column()->addWidget(text);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    auto *close = new QPushButton(buttonText(lang::pick(ar, u"Close"_s, u"إغلاق"_s)), panel());
    close->setObjectName(u"admin_user_profile_close_btn"_s);
    close->setDefault(true);
    // Close takes the same reject() path as Escape.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    actions->addWidget(close);
    column()->addLayout(actions);
}

UserProfileStandInDialog *UserProfileStandInDialog::open(QWidget *parent, const DirectoryUser &seedUser)
{
    auto *dialog = new UserProfileStandInDialog(seedUser, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The static open() of this class hides QDialog::open(), hence the qualified call. It returns
    // at once without waiting for an answer, and because of WA_DeleteOnClose the returned pointer
    // is valid only until the dialog closes.
    dialog->QDialog::open();
    return dialog;
}
