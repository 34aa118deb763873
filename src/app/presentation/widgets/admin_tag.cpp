/*
 * Builds a TagLabel with one fixed look; callers choose only the text, colour and parent.
 */
#include "presentation/widgets/admin_tag.h"

#include "presentation/widgets/tag_label.h"

TagLabel *adminTag(const QString &text, const QColor &color, QWidget *parent)
{
    auto *tag = new TagLabel(parent);
    tag->setTag(text, TagLabel::Look{color, 0.14, 0.40, 10, 700, true, 5, 8, 3});
    return tag;
}
