#include "presentation/widgets/focus_regions.h"

#include <QApplication>
#include <QWidget>

namespace focusregions {

namespace {

bool isStop(const QWidget *widget, const QWidget *region)
{
    return (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && widget->isVisibleTo(region) &&
        !widget->focusProxy();
}

void collectTree(const QWidget *parent, const QWidget *region, QList<QWidget *> &out)
{
    for (QObject *child : parent->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (!widget || widget->isWindow() || widget->isHidden())
            continue;
        if (isStop(widget, region))
            out << widget;
        collectTree(widget, region, out);
    }
}

} // namespace

QList<QWidget *> stops(const FocusRegion &region)
{
    QList<QWidget *> out;
    QWidget *root = region.widget;
    if (!root || !root->isVisible())
        return out;
    if (region.order == FocusOrder::Tree) {
        collectTree(root, root, out);
        return out;
    }
    // The window's tab chain, restricted to the region.
    QWidget *start = root->window();
    QWidget *widget = start;
    do {
        if (widget != root && root->isAncestorOf(widget) && isStop(widget, root))
            out << widget;
        widget = widget->nextInFocusChain();
    } while (widget && widget != start);
    return out;
}

QWidget *target(const QList<FocusRegion> &regions, QWidget *current, bool next)
{
    if (!current) {
        // Nothing has the focus yet: Tab starts at the first region's first stop (Shift+Tab at the
        // last region's last).
        for (int k = 0; k < regions.size(); ++k) {
            const QList<QWidget *> candidates = stops(regions.at(next ? k : regions.size() - 1 - k));
            if (!candidates.isEmpty())
                return next ? candidates.constFirst() : candidates.constLast();
        }
        return nullptr;
    }
    // The region that holds the focus.
    int at = -1;
    for (int i = 0; i < regions.size(); ++i) {
        QWidget *root = regions.at(i).widget;
        if (root && root->isVisible() && (root == current || root->isAncestorOf(current))) {
            at = i;
            break;
        }
    }
    if (at < 0)
        return nullptr;

    const QList<QWidget *> own = stops(regions.at(at));
    const qsizetype position = own.indexOf(current);
    if (position >= 0) {
        const qsizetype step = position + (next ? 1 : -1);
        if (step >= 0 && step < own.size())
            return own.at(step);
    } else if (!own.isEmpty()) {
        // The focus sits on something Tab does not stop at (a click focus): go on from the region's
        // edge.
        return next ? own.constFirst() : own.constLast();
    }
    // On to the next region that has a stop, wrapping around (back to this one when it is the only one).
    const int count = int(regions.size());
    for (int k = 1; k <= count; ++k) {
        const int index = ((at + (next ? k : -k)) % count + count) % count;
        const QList<QWidget *> candidates = stops(regions.at(index));
        if (!candidates.isEmpty())
            return next ? candidates.constFirst() : candidates.constLast();
    }
    return nullptr;
}

bool moveFocus(const QList<FocusRegion> &regions, bool next)
{
    QWidget *to = target(regions, QApplication::focusWidget(), next);
    if (!to)
        return false;
    to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

} // namespace focusregions
