#pragma once
// Small decorative pieces that many screens draw the same way.
//
//   row->addWidget(decorativeGlyph(this, u"search", 18, AppColors::textMuted));   // screen readers skip it
//   column->addWidget(hairlineDivider(this));                                     // a 1-unit faint line

#include "core/theme/material_icons.h"

#include <QColor>
#include <QStringView>

class QFrame;
class QLabel;
class QScrollArea;
class QString;
class QVBoxLayout;
class QWidget;

// A glyph of the icon font shown as a label of `size` pixels, hidden from screen readers.
QLabel *decorativeGlyph(QWidget *parent, QStringView name, int size, const QColor &color,
    MaterialIcons::Style style = MaterialIcons::Style::Filled);

// A faint line one unit thick: horizontal (across a column) or vertical (between two columns).
QFrame *hairlineDivider(QWidget *parent, Qt::Orientation orientation = Qt::Horizontal);

// A card of the theme (QFrame variant "card") whose objectName is `key`.
QFrame *cardFrame(QWidget *parent, const QString &key);

// A transparent area that scrolls `content` vertically; the content takes the area's width.
QScrollArea *verticalScrollArea(QWidget *content, QWidget *parent);

// Lays out `page` as one vertically scrolling column and returns that column (for pages whose
// whole content scrolls).
QVBoxLayout *scrollingPageColumn(QWidget *page);
