#pragma once

#include <QObject>

// Push buttons with an icon and a text in a right-to-left application: Qt's style-sheet style
// places the icon and the text as one centred group, mirrored by the button's direction, and then
// hands the text to a painter that mirrors its alignment once more (the painter takes the
// application's direction), so on a button wider than its label the icon sat in the middle and
// the text at the far end. This filter paints such buttons with a painter that keeps the text
// where the style put it: the icon at the start (right) edge of the group, the text after it.
// AppTheme installs it on the application once.
class ButtonLabelDirection : public QObject {
    Q_OBJECT
public:
    static void installOn(QObject *application);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};
