/*
 * Builds the widgets of one module card once, then updates them in place from the draft. User
 * input leaves through the action callbacks with the card's key, and the module's current values
 * come back in through setModule(), which remembers the last number and language to skip needless
 * writes. Lesson cards are made elsewhere; placeLessons() arranges them in a layout of their own,
 * and lessonCards() reports those still in use.
 */
#include "presentation/views/studio/module_editor_card.h"

#include "core/constants/app_colors.h"
#include "core/localization/language.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "presentation/views/studio/course_creator_curriculum.h"
#include "presentation/views/studio/lesson_editor_card.h"
#include "presentation/views/studio/module_draft.h"
#include "presentation/widgets/button_text.h"
#include "presentation/widgets/form_field.h"
#include "presentation/widgets/text_field.h"
#include "presentation/widgets/text_label.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ModuleEditorCard::ModuleEditorCard(quint64 key, std::shared_ptr<const Actions> actions, QWidget *parent)
    : QFrame(parent), m_key(key), m_actions(std::move(actions))
{
    setObjectName(u"course_creator_curriculum_module_card"_s);
    setAttribute(Qt::WA_StyledBackground);
    _build();
}

void ModuleEditorCard::_build()
{
    // The selector names this class because a QFrame selector would also match the lesson cards
    // inside and draw the border on them too.
    setStyleSheet(u"ModuleEditorCard { background: %1; border: 1px solid %2; border-radius: 14px; }"_s.arg(
        AppColors::css(AppColors::withOpacity(creatorcurriculum::cyan, 0.04)),
        AppColors::css(AppColors::withOpacity(creatorcurriculum::cyan, 0.30))));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);

    auto *head = new QHBoxLayout;
    head->setSpacing(8);
    m_title = new FormField(QString(), this);
    m_delete = new QToolButton(this);
    m_delete->setIcon(MaterialIcons::icon(u"delete_outline", AppColors::danger));
    m_delete->setAutoRaise(true);
    m_delete->setCursor(Qt::PointingHandCursor);
    head->addWidget(m_title, 1);
    head->addWidget(m_delete, 0, Qt::AlignVCenter);
    column->addLayout(head);

    m_caption = new TextLabel(TextRole::LabelSmall, this);
    column->addWidget(m_caption);
    m_lessonColumn = new QVBoxLayout;
    m_lessonColumn->setSpacing(8);
    column->addLayout(m_lessonColumn);
    m_addLesson = new QPushButton(this);
    m_addLesson->setAutoDefault(false);
    m_addLesson->setIcon(MaterialIcons::icon(u"add", creatorcurriculum::cyan));
    AppTheme::setVariant(m_addLesson, u"text"_s);
    column->addWidget(m_addLesson, 0, Qt::AlignLeading);

    // textEdited fires for the user's typing but not for setText(), so setModule() can write the
    // title without reporting it back as an edit. A callback may be left empty, but the m_actions
    // pointer itself must not be null.
    connect(m_title->edit(), &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_actions->titleEdited)
            m_actions->titleEdited(m_key, text);
    });
    connect(m_delete, &QToolButton::clicked, this, [this] {
        if (m_actions->deleteRequested)
            m_actions->deleteRequested(m_key);
    });
    connect(m_addLesson, &QPushButton::clicked, this, [this] {
        if (m_actions->addLessonRequested)
            m_actions->addLessonRequested(m_key);
    });
}

void ModuleEditorCard::_applyTexts(bool ar)
{
    m_delete->setToolTip(lang::pick(ar, u"Delete Module"_s, u"حذف الوحدة"_s));
    m_caption->setText(lang::pick(ar, u"Video Lessons in this Section:"_s, u"دروس الفيديو في هذا القسم:"_s));
    m_addLesson->setText(buttonText(lang::pick(ar, u"Add Lesson to this Section"_s, u"إضافة درس إلى هذا القسم"_s)));
}

void ModuleEditorCard::setModule(const ModuleDraft &module, int number, bool canDelete, bool busy, bool ar)
{
    // The remembered language starts at -1, which equals neither 0 nor 1, so the first call always
    // writes the texts.
    const bool languageChanged = m_textsLanguage != int(ar);
    if (languageChanged) {
        m_textsLanguage = int(ar);
        _applyTexts(ar);
    }
    // The label and hint contain both the number and translated words, so a change of either
    // rewrites them: module 2 becoming module 1 changes "Module 2 Title" to "Module 1 Title".
    if (languageChanged || m_shownNumber != number) {
        m_shownNumber = number;
        const QString n = QString::number(number);
        m_title->setLabelText(lang::pick(ar, u"Module "_s + n + u" Title"_s, u"عنوان الوحدة "_s + n));
        m_title->setHint(lang::pick(ar, u"e.g. Module "_s + n + u": Foundations & Core Workflow"_s,
            u"مثال: الوحدة "_s + n + u": الأساسيات وسير العمل"_s));
        setObjectName(u"course_creator_curriculum_module_card_"_s + n);
        m_title->edit()->setObjectName(u"course_creator_curriculum_module_title_"_s + n);
        m_delete->setObjectName(u"course_creator_curriculum_module_delete_"_s + n);
        m_addLesson->setObjectName(u"course_creator_curriculum_add_lesson_"_s + n);
    }
    // setText() moves the caret to the end, so it is skipped when the field already holds the
    // draft's text, as it does while the user types.
    if (m_title->edit()->text() != module.title)
        m_title->edit()->setText(module.title);
    // isVisibleTo() tells whether the button would show if the card did. isVisible() would be
    // false while the card or a parent is hidden and so could not be compared with canDelete.
    if (m_delete->isVisibleTo(this) != canDelete)
        m_delete->setVisible(canDelete);
    m_addLesson->setEnabled(!busy);
}

std::vector<LessonEditorCard *> ModuleEditorCard::lessonCards() const
{
    std::vector<LessonEditorCard *> cards;
    cards.reserve(m_lessonCards.size());
    for (const QPointer<LessonEditorCard> &card : m_lessonCards) {
        // A destroyed card reads as null through its QPointer, and an empty object name marks one
        // that is retired but still exists. A card therefore needs its name before it counts as
        // placed.
        if (card && !card->objectName().isEmpty()) // not retired
            cards.push_back(card.data());
    }
    return cards;
}

void ModuleEditorCard::placeLessons(std::vector<LessonEditorCard *> cards)
{
    // The comparison is with the live cards, so when one was merely retired and the rest kept
    // their order, the layout is left alone.
    if (cards == lessonCards())
        return;
    // Working from the front, slots before i are already final, so a card that has to move comes
    // from further back or is new (indexOf gives -1). From A, B, C to C, A, B, only C moves; A and
    // B then already sit at 1 and 2. The list must not hold a card twice.
    for (int i = 0; i < int(cards.size()); ++i) {
        LessonEditorCard *card = cards[size_t(i)];
        if (m_lessonColumn->indexOf(card) == i)
            continue;
        m_lessonColumn->removeWidget(card);
        m_lessonColumn->insertWidget(i, card);
        // A child added to a parent that is already on screen stays hidden until it is shown
        // explicitly.
        card->setVisible(true);
    }
    m_lessonCards.assign(cards.begin(), cards.end());
}

QList<QWidget *> ModuleEditorCard::leadingControls() const
{
    return {m_title->edit(), m_delete};
}

QWidget *ModuleEditorCard::addLessonButton() const
{
    return m_addLesson;
}
