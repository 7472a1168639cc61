#pragma once

class SceneObject;

/// Joins meshes that never move relative to each other into fewer, larger ones, which are drawn in fewer calls.
class StaticBatching {
public:
    /// Bakes the running mesh displays below `root` (itself included) into one mesh for each material, shadow setting,
    /// order and lightmap area, shown by a new child "Combined Mesh" of `root` each, and switches the originals off.
    /// The subtree may still move as a whole; its parts must not move within it any more. Gives the number of meshes
    /// made.
    static int Combine(SceneObject& root);
};
