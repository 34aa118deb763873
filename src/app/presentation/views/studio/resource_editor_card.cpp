/*
 * Builds one resource's row of fields once and then keeps it in step with its draft. Edits, type
 * choices and button clicks go out through the callbacks with the card's key; setResource() brings
 * the draft's values back in and writes just the differences. The type list needs the most care,
 * since its entries depend on both the language and the resource's own type, and _showType()
 * rebuilds it when either makes it stale.
 */
#include "presentation/views/studio/resource_editor_card.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/views/studio/course_creator_curriculum.h"
#include "presentation/views/studio/project_asset_draft.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/form_field.h"
#include "presentation/widgets/text_field.h"
#include "presentation/widgets/text_label.h"

#include <QComboBox>
#include <algorithm>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ResourceEditorCard::ResourceEditorCard(quint64 key, std::shared_ptr<const Actions> actions, QWidget *parent)
    : QFrame(parent), m_key(key), m_actions(std::move(actions))
{
    AppTheme::setVariant(this, u"panel"_s);
    _build();
}

void ResourceEditorCard::_build()
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 10, 14, 10);
    column->setSpacing(6);

    auto *head = new QHBoxLayout;
    head->setSpacing(10);
    m_title = new FormField(QString(), this);
    auto *typeColumn = new QVBoxLayout;
    typeColumn->setSpacing(6);
    m_typeLabel = new TextLabel(this);
    m_typeLabel->setRole(u"fieldLabel"_s);
    m_type = new QComboBox(this);
    m_type->setMinimumContentsLength(14);
    // The buddy ties the label to the combo box, so a mnemonic in the label would move focus there
    // and assistive tools can name the box by it.
    m_typeLabel->setBuddy(m_type);
    typeColumn->addWidget(m_typeLabel);
    typeColumn->addWidget(m_type);
    typeColumn->addStretch(1);
    m_remove = new QToolButton(this);
    m_remove->setIcon(MaterialIcons::icon(u"delete_outline", AppColors::danger));
    m_remove->setAutoRaise(true);
    m_remove->setCursor(Qt::PointingHandCursor);
    head->addWidget(m_title, 2);
    head->addLayout(typeColumn, 1);
    head->addWidget(m_remove, 0, Qt::AlignVCenter);
    column->addLayout(head);

    auto *pathRow = new QHBoxLayout;
    pathRow->setSpacing(8);
    m_path = new FormField(QString(), this);
    m_browse = new QPushButton(this);
    m_browse->setAutoDefault(false);
    m_browse->setIcon(MaterialIcons::icon(u"attach_file", creatorcurriculum::amber));
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(m_browse, 0, Qt::AlignVCenter);
    column->addLayout(pathRow);

    connect(m_title->edit(), &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_actions->titleEdited)
            m_actions->titleEdited(m_key, text);
    });
    // activated is emitted when the user picks an entry, even the current one again, and not when
    // code sets the index, so _showType() does not report a choice. The stored value is read from
    // the item's data, as the label is translated; an entry with an empty value is not reported.
    connect(m_type, &QComboBox::activated, this, [this](int index) {
        const QString type = m_type->itemData(index).toString();
        if (m_actions->typeChosen && !type.isEmpty())
            m_actions->typeChosen(m_key, type);
    });
    connect(m_path->edit(), &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_actions->pathEdited)
            m_actions->pathEdited(m_key, text);
    });
    connect(m_remove, &QToolButton::clicked, this, [this] {
        if (m_actions->removeRequested)
            m_actions->removeRequested(m_key);
    });
    connect(m_browse, &QPushButton::clicked, this, [this] {
        if (m_actions->browseRequested)
            m_actions->browseRequested(m_key);
    });
}

QList<QWidget *> ResourceEditorCard::controls() const
{
    // Reading order: the title row with type and remove button, then the path row.
    return {m_title->edit(), m_type, m_remove, m_path->edit(), m_browse};
}

void ResourceEditorCard::_applyTexts(bool ar)
{
    m_title->setLabelText(lang::pick(ar, u"Asset Title"_s, u"عنوان الملف"_s));
    m_title->setHint(lang::pick(ar, u"e.g. Course Workbook PDF, Starter Code, or Project File"_s,
        u"مثال: كتيب الدورة PDF، أو كود البداية، أو ملف المشروع"_s));
    m_typeLabel->setText(lang::pick(ar, u"Asset Type"_s, u"نوع الملف"_s));
    m_remove->setToolTip(lang::pick(ar, u"Remove Asset"_s, u"إزالة الملف"_s));
    m_path->setLabelText(lang::pick(ar, u"File Path / Download URL"_s, u"مسار الملف / رابط التنزيل"_s));
    m_path->setHint(lang::pick(ar, u"Browse from computer or enter URL..."_s, u"استعرض من الجهاز أو أدخل الرابط..."_s));
    m_browse->setText(buttonText(lang::pick(ar, u"Browse File"_s, u"استعراض ملف"_s)));
}

void ResourceEditorCard::_showType(const QString &type, bool ar)
{
    // The six labelled types, and the resource's own type after them when it is none of them.
    const std::vector<creatorcurriculum::TypeEntry> entries = creatorcurriculum::resourceTypeEntries(ar);
    const bool labelled = std::any_of(entries.cbegin(), entries.cend(),
        [&type](const creatorcurriculum::TypeEntry &entry) { return entry.value == type; });
    // With six labelled entries, "fbx_mesh" needs 6 items, while a bare extension such as "rar"
    // needs 7, the last being the type itself.
    const int wanted = int(entries.size()) + (labelled ? 0 : 1);
    // Clearing, filling and selecting would each emit index signals; the blocker holds them back
    // until this method returns.
    const QSignalBlocker blocker(m_type);
    // The list is rebuilt only when it is stale, which avoids disturbing the box on every update.
    // A different count shows that the extra entry came or went, and a different label shows a
    // change of language.
    bool refill = m_type->count() != wanted;
    for (int i = 0; !refill && i < int(entries.size()); ++i)
        refill = m_type->itemText(i) != entries[size_t(i)].label;
    // Two unlabelled types need the same count and the same labels: going from "rar" to "7z" keeps
    // 7 items, so only the last item's data reveals the change.
    if (!refill && !labelled)
        refill = m_type->itemData(wanted - 1).toString() != type;
    if (refill) {
        m_type->clear();
        for (const creatorcurriculum::TypeEntry &entry : entries)
            m_type->addItem(entry.label, entry.value);
        if (!labelled)
            m_type->addItem(type, type);
    }
    // This also runs after a refill, because adding the first item to an emptied combo box selects
    // index 0, whatever the resource's type is.
    const int index = m_type->findData(type);
    if (m_type->currentIndex() != index)
        m_type->setCurrentIndex(index);
}

void ResourceEditorCard::setResource(const ProjectAssetDraft &resource, int number, bool busy, bool ar)
{
    // With -1 as the starting value, the first call counts as a language change and fills in the
    // labels, which _build() leaves empty.
    const bool languageChanged = m_textsLanguage != int(ar);
    if (languageChanged) {
        m_textsLanguage = int(ar);
        _applyTexts(ar);
    }
    // Unlike the labels, the object names depend on the number alone, so a language switch leaves
    // them as they are. They are renewed when a resource before this one is removed and the card
    // moves up.
    if (m_shownNumber != number) {
        m_shownNumber = number;
        const QString r = QString::number(number);
        const QString prefix = u"course_creator_curriculum_resource_"_s;
        setObjectName(prefix + u"card_"_s + r);
        m_title->edit()->setObjectName(prefix + u"title_"_s + r);
        m_type->setObjectName(prefix + u"type_"_s + r);
        m_remove->setObjectName(prefix + u"remove_"_s + r);
        m_path->edit()->setObjectName(prefix + u"path_"_s + r);
        m_browse->setObjectName(prefix + u"browse_"_s + r);
    }
    // Writing equal text again would send the caret to the end in the middle of typing, so the
    // title here and the path below are compared first.
    if (m_title->edit()->text() != resource.title)
        m_title->edit()->setText(resource.title);
    // Called on every update, since the type can change while language and number stay the same;
    // the method itself decides whether there is anything to do.
    _showType(resource.fileType, ar);
    if (m_path->edit()->text() != resource.filePath)
        m_path->edit()->setText(resource.filePath);
    // Being busy disables just the browse button; the fields, the type list and the remove button
    // stay usable.
    m_browse->setEnabled(!busy);
}
