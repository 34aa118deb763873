#pragma once
// Small decorative pieces that many screens draw the same way.
//
//   row->addWidget(decorativeGlyph(this, u"search", 18, AppColors::textMuted));   // screen readers skip it
//   column->addWidget(hairlineDivider(this));                                     // a 1-unit faint line

#include "core/theme/material_icons.h"
#include "presentation/widgets/vertical_scroll_area.h" // verticalScrollArea, used with the column below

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

// The glyph `name` (`glyphSize`, in `color`) centred on a rounded tile `tileSize` square filled
// with `fill` (a circle when `radius` is half the tile), shown by `label`.
void setIconTile(QLabel *label, QStringView name, int glyphSize, int tileSize, const QColor &color, const QColor &fill,
    int radius);

// A faint line one unit thick: horizontal (across a column) or vertical (between two columns).
QFrame *hairlineDivider(QWidget *parent, Qt::Orientation orientation = Qt::Horizontal);

// A card of the theme (QFrame variant "card") whose objectName is `key`.
QFrame *cardFrame(QWidget *parent, const QString &key);

// Lays out `page` as one vertically scrolling column and returns that column (for pages whose
// whole content scrolls).
QVBoxLayout *scrollingPageColumn(QWidget *page);
