#pragma once

namespace OrvixLogic {

/// What the science tree announces; only the module listens. `OnInvestPointChanged` reaches the last registered
/// listener first, the other two the first registered first.
class IScienceTreeCallback {
public:
    virtual ~IScienceTreeCallback() = default;

    /// At the login, at every "ntfScienceLoad" and after each level-up and reset: the unspent points.
    virtual void OnInvestPointChanged(int point) = 0;
    /// After the server raised a node.
    virtual void OnScienceLevelUp(int id) = 0;
    /// After the server reset the tree.
    virtual void OnResetScienceTree() = 0;
};

}  // namespace OrvixLogic
