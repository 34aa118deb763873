/*
 * Paints a position and a duration as one line of text. setTimes() changes the text and
 * setPixelSize() the font; paintEvent() cuts the text to whatever width the layout gives.
 */
#include "presentation/widgets/playback_time_label.h"

#include "core/constants/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/utils/format_duration.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextOption>

using namespace Qt::StringLiterals;

PlaybackTimeLabel::PlaybackTimeLabel(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setPixelSize(12);
    setTimes({}, {});
}

void PlaybackTimeLabel::setTimes(std::chrono::milliseconds position, std::chrono::milliseconds duration)
{
    const QString text = formatDuration(position) + u" / "_s + formatDuration(duration);
    // Times that format to the same text stop here, without a repaint or an accessibility update.
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    update();
}

void PlaybackTimeLabel::setPixelSize(qreal pixelSize)
{
    QFont font = AppTheme::current().labelFont(pixelSize, 500);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    setFont(font);
    updateGeometry();
    update();
}

QSize PlaybackTimeLabel::sizeHint() const
{
    // Room for "00:00 / 00:00"; a longer text is cut rather than widening the row.
    const QFontMetrics metrics(font());
    // The width comes from a fixed sample, not from m_text, so the layout stays still as the time
    // runs.
    return {metrics.horizontalAdvance(u"00:00 / 00:00"_s) + 2, metrics.height()};
}

QSize PlaybackTimeLabel::minimumSizeHint() const
{
    // A minimum width of 0 lets a tight row shrink the label down to nothing.
    return {0, QFontMetrics(font()).height()};
}

void PlaybackTimeLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(AppColors::textSecondary);
    const QFontMetrics metrics(font());
    const QString shown = metrics.elidedText(m_text, Qt::ElideRight, width());
    QTextOption option(
        layoutDirection() == Qt::RightToLeft ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    // The text runs left to right even in a right-to-left layout, so the position stays before the
    // duration; only the alignment follows the layout.
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    painter.drawText(QRectF(rect()), shown, option);
}
