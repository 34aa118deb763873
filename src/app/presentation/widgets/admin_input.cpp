/*
 * Puts a label above one of two editors, chosen once in the constructor from the line count. From
 * then on exactly one of m_line and m_lines is set, and the other methods branch on m_line to
 * reach the editor that exists. The fonts come from the current theme and are applied again on a
 * language change.
 */
#include "presentation/widgets/admin_input.h"

#include "core/constants/app_colors.h"
#include "core/theme/app_theme.h"
#include "presentation/widgets/css_font.h"
#include "presentation/widgets/text_field.h"
#include "presentation/widgets/text_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

// A count below 1 is raised to 1, so 0 or -3 gives the line edit.
AdminInput::AdminInput(const QString &key, int maxLines, QWidget *parent)
    : QWidget(parent), m_maxLines(std::max(1, maxLines))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    m_label = new TextLabel(this);
    m_label->setObjectName(key + QStringLiteral("_label"));
    m_label->setWordWrap(true);
    column->addWidget(m_label);
    if (m_maxLines == 1) {
        auto *line = new TextField(this);
        line->setInputMethodHints(Qt::ImhNone); // the ordinary text keyboard, nothing hidden
        m_line = line;
        m_line->setObjectName(key);
        m_label->setBuddy(m_line);
        column->addWidget(m_line);
    } else {
        m_lines = new QPlainTextEdit(this);
        m_lines->setObjectName(key);
        m_lines->setInputMethodHints(Qt::ImhMultiLine);
        // Tab moves on to the next field as it does from a line edit, instead of typing a tab
        // character into the text.
        m_lines->setTabChangesFocus(true);
        m_label->setBuddy(m_lines);
        column->addWidget(m_lines);
    }
    _applyFaces();
}

void AdminInput::setLabel(const QString &label)
{
    m_label->setText(label);
    // The accessible name is set on the editor itself, so a screen reader announces the label when
    // the editor takes the focus.
    if (m_line)
        m_line->setAccessibleName(label);
    else
        m_lines->setAccessibleName(label);
}

QString AdminInput::text() const
{
    return m_line ? m_line->text() : m_lines->toPlainText();
}

void AdminInput::setText(const QString &text)
{
    if (m_line)
        m_line->setText(text);
    else
        m_lines->setPlainText(text);
}

void AdminInput::_applyFaces()
{
    const AppTheme &theme = AppTheme::current();
    m_label->setStyleSheet(
        QStringLiteral("color: %1; %2").arg(AppColors::css(AppColors::textSecondary), cssFont(theme.bodyFont(12))));
    const QFont face = theme.bodyFont(13);
    const QString editorCss =
        QStringLiteral("color: %1; %2 padding: 4px 8px;").arg(AppColors::css(AppColors::white), cssFont(face));
    if (m_line) {
        m_line->setStyleSheet(editorCss);
        return;
    }
    m_lines->setStyleSheet(editorCss);
    // Exactly maxLines lines of text, plus the frame and the document's margins.
    const QFontMetrics metrics(face);
    // The last 8 is the style sheet's padding, 4 above and 4 below. With a document margin of 4
    // and a frame of 1 this gives 8 + 2 + 8 = 18, so three lines at a spacing of 17 make a height
    // of 51 + 18 = 69.
    const int margins = int(2 * m_lines->document()->documentMargin()) + 2 * m_lines->frameWidth() + 8;
    m_lines->setFixedHeight(metrics.lineSpacing() * m_maxLines + margins);
}

void AdminInput::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The theme's fonts can differ by language, so the style sheets and the fixed height are
    // worked out again.
    if (event->type() == QEvent::LanguageChange)
        _applyFaces();
}
