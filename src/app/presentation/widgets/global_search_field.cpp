/*
 * Wraps a frameless text input in a frame that draws the border on its behalf. The input's signals
 * are passed on as the field's own, while its focus events, seen through an event filter, make
 * _applyFrame() restyle the box around it. The close button's visibility is recomputed from the
 * look and the current text after each text change, whoever made it. Pressing that button only
 * emits closePressed(); clearing the text is left to the receiver.
 */
#include "presentation/widgets/global_search_field.h"

#include "core/constants/app_colors.h"
#include "core/theme/material_icons.h"
#include "presentation/widgets/decorations.h"
#include "presentation/widgets/text_field.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

GlobalSearchField::GlobalSearchField(Look look, const QString &fieldKey, const QString &closeKey, QWidget *parent)
    : QFrame(parent), m_look(look)
{
    // _applyFrame() builds its style selector from this name, so it has to be set before the first
    // call.
    setObjectName(fieldKey + QStringLiteral("_box"));
    const int height = look == Look::Desktop ? 36 : 38;
    setMinimumHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 4, 0);
    row->setSpacing(6);

    row->addWidget(decorativeGlyph(this, u"search", 18, AppColors::textMuted));

    m_edit = new TextField(this);
    m_edit->setObjectName(fieldKey);
    m_edit->setFrame(false);
    m_edit->setClearButtonEnabled(false);
    // For the desktop look 36 - 4 = 32, which leaves 2 pixels above and below, the width of the
    // focused border.
    m_edit->setMinimumHeight(height - 4);
    m_edit->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0 2px; }"));
    row->addWidget(m_edit, 1);

    m_close = new QToolButton(this);
    m_close->setObjectName(closeKey);
    m_close->setIcon(MaterialIcons::icon(u"close", AppColors::textSecondary));
    m_close->setIconSize(QSize(16, 16));
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setFocusPolicy(Qt::StrongFocus);
    row->addWidget(m_close);

    m_edit->installEventFilter(this);
    // textEdited fires for the user's typing only, so a setText() from the owner does not come
    // back to it as edited(). The button is updated first, so receivers find it in its new state.
    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString &text) {
        _applyCloseVisibility();
        emit edited(text);
    });
    // Covers text set by code, for which textEdited is not emitted.
    connect(m_edit, &QLineEdit::textChanged, this, [this] { _applyCloseVisibility(); });
    connect(m_edit, &QLineEdit::returnPressed, this, &GlobalSearchField::submitted);
    connect(m_close, &QToolButton::clicked, this, &GlobalSearchField::closePressed);

    _applyFrame(false);
    _applyCloseVisibility();
}

void GlobalSearchField::setText(const QString &text)
{
    if (text != m_edit->text())
        m_edit->setText(text);
}

QString GlobalSearchField::text() const
{
    return m_edit->text();
}

void GlobalSearchField::setTexts(const QString &hint, const QString &closeTooltip)
{
    if (hint != m_edit->placeholderText()) {
        m_edit->setPlaceholderText(hint);
        m_edit->setAccessibleName(hint);
    }
    if (closeTooltip != m_close->toolTip()) {
        m_close->setToolTip(closeTooltip);
        m_close->setAccessibleName(closeTooltip);
    }
}

void GlobalSearchField::focusField()
{
    m_edit->setFocus(Qt::ShortcutFocusReason);
}

bool GlobalSearchField::eventFilter(QObject *watched, QEvent *event)
{
    // The filter only observes: the event still goes on to the input, which needs it for its
    // caret.
    if (watched == m_edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        _applyFrame(event->type() == QEvent::FocusIn);
    return QFrame::eventFilter(watched, event);
}

void GlobalSearchField::_applyCloseVisibility()
{
    const bool shown = m_look == Look::Narrow || !m_edit->text().isEmpty();
    // isHidden() is used because isVisible() would be false for as long as the window itself is
    // not shown.
    if (shown != !m_close->isHidden())
        m_close->setVisible(shown);
}

void GlobalSearchField::_applyFrame(bool focused)
{
    const QColor border = focused ? AppColors::highlight : AppColors::withOpacity(AppColors::white, 0.12);
    setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: %3px solid %4; border-radius: 10px; }")
                      .arg(objectName(), AppColors::css(AppColors::sunkenSurface),
                          focused ? QStringLiteral("2") : QStringLiteral("1"), AppColors::css(border)));
}
