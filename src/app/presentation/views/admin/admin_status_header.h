#pragma once

#include <QString>

class QHBoxLayout;
class QLabel;
class QWidget;
class TagLabel;
class TextLabel;

// The head of an administration status card: an icon tile, a heading with its status pill, and a
// line below the heading. The keys are the card's prefix + "_title" / "_status_pill" and the key
// given for the line; the card adds what follows the texts to `layout`.
struct AdminStatusHeader {
    QHBoxLayout *layout = nullptr;
    QLabel *iconTile = nullptr;
    TextLabel *title = nullptr;
    TagLabel *pill = nullptr;
    TextLabel *line = nullptr;

    static AdminStatusHeader build(QWidget *card, const QString &keyPrefix, const QString &lineKey);
};
