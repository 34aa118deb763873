/*
 * Lets a widget change how screen readers see it by carrying dynamic properties instead of being
 * subclassed. The functions at the end write a property through the marking helper, which
 * registers one process-wide factory; when Qt needs an accessible interface for an object, that
 * factory reads the properties and picks a matching class, or leaves the choice to Qt. The
 * properties are the only per-widget state, so each must be set before an interface is requested.
 */
#include "presentation/widgets/accessibility.h"

#include <QAbstractSlider>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QString>
#include <QVariant>
#include <QWidget>

namespace {

const char *const hiddenProperty = "accessibleHidden";
const char *const headingProperty = "accessibleHeading";
const char *const valueProperty = "accessibleValueText";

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
    // Text and child lookups agree on an empty result, so neither the widget's name nor its
    // descendants can be reached through this interface.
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
        // An explicit accessible name wins over the label's text; a widget that is no QLabel falls
        // through to Qt's usual name.
        if (kind == QAccessible::Name) {
            if (!widget()->accessibleName().isEmpty())
                return widget()->accessibleName();
            if (const auto *label = qobject_cast<const QLabel *>(widget()))
                return label->text();
        }
        return QAccessibleWidget::text(kind);
    }
};

// A slider whose value is read as a text of the widget's own.
class ValueAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ValueAccessible(QWidget *widget) : QAccessibleWidget(widget, QAccessible::Slider) { }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return widget()->property(valueProperty).toString();
        return QAccessibleWidget::text(kind);
    }
    // The value interface is offered only for a real QAbstractSlider; other widgets still give
    // their value as text. The cast must come before the conversion to void*, because with two
    // base classes the value part has its own address.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface && slider())
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QVariant currentValue() const override { return slider() ? slider()->value() : 0; }
    void setCurrentValue(const QVariant &value) override
    {
        // QAbstractSlider clamps to its range: with 0 to 100, a request for 150 sets 100.
        if (slider())
            slider()->setValue(value.toInt());
    }
    QVariant maximumValue() const override { return slider() ? slider()->maximum() : 0; }
    QVariant minimumValue() const override { return slider() ? slider()->minimum() : 0; }
    QVariant minimumStepSize() const override { return slider() ? slider()->singleStep() : 0; }

private:
    QAbstractSlider *slider() const { return qobject_cast<QAbstractSlider *>(widget()); }
};

QAccessibleInterface *factory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    // The order is the precedence: a widget marked both hidden and heading gets the hidden
    // interface.
    if (widget->property(hiddenProperty).toBool())
        return new HiddenAccessible(widget);
    if (widget->property(headingProperty).toBool())
        return new HeadingAccessible(widget);
    if (widget->property(valueProperty).isValid())
        return new ValueAccessible(widget);
    // Null tells Qt to go on to its other factories, so unmarked widgets keep their ordinary
    // interface.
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
void mark(QWidget *widget, const char *property, const QVariant &value = true)
{
    installFactoryOnce();
    // Set before the query below, since that query may create the interface and the factory must
    // already see the mark.
    widget->setProperty(property, value);
    QAccessibleInterface *known = QAccessible::queryAccessibleInterface(widget);
    // An interface of another class is dropped from Qt's cache, so the next query builds the
    // marked one. The pointer is dead after this.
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

void describeValue(QWidget *widget, const QString &value)
{
    if (!widget)
        return;
    // Validity, not emptiness, tells whether the widget is marked, so an empty text counts as a
    // description too.
    if (!widget->property(valueProperty).isValid()) {
        mark<ValueAccessible>(widget, valueProperty, value);
        return;
    }
    // Repeats stay silent: "50%" followed by "50%" sends nothing, while "60%" stores the text and
    // then sends one event.
    if (widget->property(valueProperty).toString() == value)
        return;
    // Stored before the event, because a reader that reacts by asking for the value is answered
    // from this property.
    widget->setProperty(valueProperty, value);
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent changed(widget, value);
        QAccessible::updateAccessibility(&changed);
    }
}

QString describedValue(const QWidget *widget)
{
    return widget ? widget->property(valueProperty).toString() : QString();
}

// Sends a one-time alert event for the widget and leaves its properties as they are; null is
// ignored.
void announce(QWidget *widget)
{
    if (!widget)
        return;
    QAccessibleEvent alert(widget, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

} // namespace accessibility
