#pragma once

#include <QFont>
#include <QString>

// A font as style-sheet declarations ("font-family: ...; font-size: ...pt; font-weight: ...;"), for
// widgets whose own style sheet must name their face: the theme's style sheet sets the font of
// buttons and inputs, and a style-sheet font wins over QWidget::setFont.
QString cssFont(const QFont &font);
