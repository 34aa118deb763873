/*
 * Reads the referral tree answer into a summary, levels and one flat member list. Each part is
 * checked for its JSON kind first, then the roots are walked depth first with an explicit stack. A
 * member is appended when it is entered and gets its subtree end when its children are used up, so
 * both steps depend on the list growing in tree order.
 */
#include "data/models/referral_tree.h"

#include "data/models/json_read.h"

using namespace jsonread;

namespace {

// Returns the part under `key`, or nullptr when it is absent, which the caller takes as empty.
// `list` selects the required kind: true for an array, false for an object.
const Json *treePart(const Json &answer, const char *key, bool list)
{
    const Json *value = pick(answer, key);
    if (value && (list ? !value->is_array() : !value->is_object())) {
        const std::string kind = list ? "a list" : "an object";
        throw JsonTypeError("TypeError: \"" + std::string(key) + "\" in the referral tree is not " + kind + ".");
    }
    return value;
}

// The member's children that are objects (a "children" of another kind counts as none).
const Json *treeChildren(const Json &member)
{
    const Json *children = pick(member, "children");
    return children && children->is_array() ? children : nullptr;
}

// Counts by the same object test that the walk uses, so childCount equals the number of direct
// children entered.
int treeChildCount(const Json *children)
{
    int count = 0;
    if (children) {
        for (const Json &child : *children)
            count += child.is_object() ? 1 : 0;
    }
    return count;
}

// A member whose children are being read: where it stands and the next child to read.
struct TreeWalkFrame {
    // Points into the answer being read, which must outlive the walk; nullptr for a member without
    // a child list.
    const Json *children;
    std::size_t next;
    std::size_t index; // the member's place in the list
};

// Appends each root and its descendants to `nodes`. For a root A with children B and C, where B
// has a child D, the list becomes A, B, D, C and the subtree ends are 4, 3, 3, 4.
void readTreeMembers(const Json &roots, ReferralTree::Nodes &nodes)
{
    std::vector<TreeWalkFrame> stack;
    const auto enter = [&](const Json &member, int depth) {
        const Json *children = treeChildren(member);
        nodes.push_back(ReferralNode::fromJson(member, depth, treeChildCount(children)));
        // The place is kept as an index because later push_back calls may move the nodes, which
        // would leave a pointer dangling.
        stack.push_back({children, 0, nodes.size() - 1});
    };
    for (const Json &root : roots) {
        if (!root.is_object())
            continue;
        enter(root, 0);
        while (!stack.empty()) {
            TreeWalkFrame &top = stack.back();
            const Json *next = nullptr;
            while (top.children && top.next < top.children->size()) {
                // The position advances before the kind test, so a skipped entry is not looked at
                // again and the walk resumes after the child it entered.
                const Json &candidate = (*top.children)[top.next++];
                if (candidate.is_object()) {
                    next = &candidate;
                    break;
                }
            }
            if (next) {
                const int depth = nodes[top.index].depth() + 1;
                enter(*next, depth); // may move the stack: `top` is not used after this
                continue;
            }
            // The member's descendants are all in the list by now, so its size is the index just
            // past the last one. A leaf gets its own index plus 1.
            nodes[top.index].setSubtreeEnd(int(nodes.size()));
            stack.pop_back();
        }
    }
}

} // namespace

ReferralTree ReferralTree::fromJson(const Json &answer)
{
    if (!answer.is_object())
        throw JsonTypeError("TypeError: the referral tree is not an object.");
    ReferralTreeSummary summary;
    if (const Json *part = treePart(answer, "summary", false))
        summary = ReferralTreeSummary::fromJson(*part);
    std::vector<ReferralLevel> levels;
    if (const Json *part = treePart(answer, "levels", true)) {
        for (const Json &entry : *part) {
            if (entry.is_object())
                levels.push_back(ReferralLevel::fromJson(entry));
        }
    }
    Nodes nodes;
    if (const Json *part = treePart(answer, "roots", true))
        readTreeMembers(*part, nodes);
    // An answer with any key counts as non-empty, even one whose parts are all missing; only {}
    // gives false.
    return ReferralTree(!answer.empty(), std::move(summary), std::move(levels), shareList(std::move(nodes)));
}

bool ReferralTree::isShapeFailure(const std::exception_ptr &failure)
{
    if (!failure)
        return false;
    // The stored exception's type can be tested only by rethrowing it; both handlers keep it from
    // leaving this function.
    try {
        std::rethrow_exception(failure);
    } catch (const JsonTypeError &) {
        return true;
    } catch (...) {
    }
    return false;
}
