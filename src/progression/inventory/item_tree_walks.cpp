// The walks of `GameExtensions` over the inventory's tree of slot records.

#include "framework/game_extensions.h"
#include "progression/inventory/item_extensions.h"

using OrvixLogic::ItemTree;
using OrvixLogic::UTowerItemRelativeData;

// The root itself is never handed over, so an empty tree runs no action.
void GameExtensions::Do(const ItemTree& tree, const Delegate<void(UTowerItemRelativeData& data)>& action) {
    tree.ForEachLeaf([&action](const ItemTree& leaf) {
        // The local reference keeps the record alive while the action runs, even if the action
        // takes it out of the tree.
        if (const Ref<UTowerItemRelativeData> data = leaf.Data()) action(*data);
    });
}

// The condition must not add or remove nodes: unlike the walk of Do, FindLeaf iterates the child
// maps directly.
Ref<UTowerItemRelativeData> GameExtensions::Find(const ItemTree& tree,
                                                 const Delegate<bool(UTowerItemRelativeData& data)>& condition) {
    const Ref<ItemTree> leaf =
        tree.FindLeaf([&condition](const ItemTree& node) { return node.Data() && condition(*node.Data()); });
    return leaf ? leaf->Data() : nullptr;
}
