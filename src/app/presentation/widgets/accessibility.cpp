#include "presentation/widgets/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QWidget>

namespace {

const char *const hiddenProperty = "accessibleHidden";
const char *const headingProperty = "accessibleHeading";

// A widget screen readers skip: invisible, nameless, childless.
class HiddenAccessible : public QAccessibleWidget {
public:
    explicit HiddenAccessible(QWidget *widget) : QAccessibleWidget(widget, QAccessible::NoRole) { }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        state.focusable = false;
        return state;
    }
    QString text(QAccessible::Text) const override { return {}; }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
};

// A label read as a heading, with the label's text as its name.
class HeadingAccessible : public QAccessibleWidget {
public:
    explicit HeadingAccessible(QWidget *widget) : QAccessibleWidget(widget, QAccessible::Heading) { }
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name) {
            if (!widget()->accessibleName().isEmpty())
                return widget()->accessibleName();
            if (const auto *label = qobject_cast<const QLabel *>(widget()))
                return label->text();
        }
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface *factory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (widget->property(hiddenProperty).toBool())
        return new HiddenAccessible(widget);
    if (widget->property(headingProperty).toBool())
        return new HeadingAccessible(widget);
    return nullptr;
}

// Marks the widget and makes sure screen readers get the marked interface: Qt may already have
// made and kept the ordinary one (a label's setText reports a name change at construction).
void installFactoryOnce()
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

template <typename Marked>
void mark(QWidget *widget, const char *property)
{
    installFactoryOnce();
    widget->setProperty(property, true);
    QAccessibleInterface *known = QAccessible::queryAccessibleInterface(widget);
    if (known && !dynamic_cast<Marked *>(known))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
}

} // namespace

namespace accessibility {

void hideFromScreenReaders(QWidget *widget)
{
    if (widget)
        mark<HiddenAccessible>(widget, hiddenProperty);
}

bool isHiddenFromScreenReaders(const QWidget *widget)
{
    return widget && widget->property(hiddenProperty).toBool();
}

void markAsHeading(QWidget *widget)
{
    if (widget)
        mark<HeadingAccessible>(widget, headingProperty);
}

void announce(QWidget *widget)
{
    if (!widget)
        return;
    QAccessibleEvent alert(widget, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

} // namespace accessibility
