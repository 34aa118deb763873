#pragma once
// The referral tree answer: the programme's summary, the commission levels it carries and the
// members, down to any depth.
//
//   "summary"   an object (ReferralTreeSummary); empty when missing
//   "levels"    a list of level records; entries that are not objects are skipped
//   "roots"     a list of member objects, each with its "children" (entries that are not objects
//               are skipped; a "children" that is not a list counts as none)
//
// The members are kept as one list in tree order (each member followed by its subtree), with
// their depth (roots 0), the number of their children and where their subtree ends. Reading walks
// the answer with a stack of its own, never by recursion, so a long referral chain cannot
// overflow the thread's stack. A "summary" that is not an object, or "levels" or "roots" that is
// not a list, makes the answer unreadable: fromJson throws jsonread::JsonTypeError.

#include "data/models/json_fwd.h"
#include "data/models/referral_level.h"
#include "data/models/referral_node.h"
#include "data/models/referral_tree_summary.h"
#include "data/models/shared_list.h"

#include <exception>
#include <memory>
#include <utility>
#include <vector>

class ReferralTree {
public:
    using Nodes = std::vector<ReferralNode>;

    ReferralTree() : m_nodes(emptyList<ReferralNode>()) { }
    ReferralTree(bool hasAnyKey, ReferralTreeSummary summary, std::vector<ReferralLevel> levels, SharedList<ReferralNode> nodes)
        : m_hasAnyKey(hasAnyKey), m_summary(std::move(summary)), m_levels(std::move(levels)),
          m_nodes(nodes ? std::move(nodes) : emptyList<ReferralNode>())
    {
    }

    static ReferralTree fromJson(const Json &answer);
    // True when a read of the tree failed because the answer had the wrong shape (fromJson's
    // jsonread::JsonTypeError), not because it did not come.
    static bool isShapeFailure(const std::exception_ptr &failure);

    // False for an empty answer object (what a failed read yields): nothing to apply.
    bool hasAnyKey() const { return m_hasAnyKey; }
    const ReferralTreeSummary &summary() const { return m_summary; }
    const std::vector<ReferralLevel> &levels() const { return m_levels; }
    // Every member in tree order; shared, never copied.
    const SharedList<ReferralNode> &nodes() const { return m_nodes; }
    bool hasRoots() const { return !m_nodes->empty(); }

private:
    bool m_hasAnyKey = false;
    ReferralTreeSummary m_summary;
    std::vector<ReferralLevel> m_levels;
    SharedList<ReferralNode> m_nodes;
};
