#pragma once
// Tooltips that carry outside text (a server's ids and titles, an address) show it as it is.
//
//   setPlainToolTip(m_code, certificate.certificateId());
//
// Qt reads a tooltip as rich text whenever Qt::mightBeRichText says it might be ("<img src=x>"
// is), so outside text never goes in as it stands: it goes in as one HTML paragraph of its escaped
// characters, which reads back exactly. Texts of our own (the text table's) need none of this.

#include <QString>

class QWidget;

// The tooltip form of `text`: empty for an empty text.
QString plainToolTip(const QString &text);
// Sets the widget's tooltip to `text` as plain text.
void setPlainToolTip(QWidget *widget, const QString &text);
