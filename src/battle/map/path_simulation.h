#pragma once

#include <string_view>
#include <unordered_map>
#include <vector>

#include "battle/map/path_data.h"
#include "platform/math/rotation.h"

class Transform;

namespace OrvixLogic {

/// Walks a path: where a walker stands, and which way it faces, at a distance from the start. The facing's forward
/// axis points along the piece of path under the walker, with the world's up as up. A distance past the end stands on
/// the last waypoint, facing from the one before it; a negative one stands before the first, on the first segment.
///
/// The cached forms share one answer among all distances whose key, precision × distance cut towards zero, is the
/// same: the first distance asked computes it. The caches grow until `ClearCache`; the map that owns the path clears
/// them when it is dropped.
class PathSimulation : public Object {
public:
    /// Copies the component's waypoints, lengths and curves. Throws `std::invalid_argument`, naming the component's
    /// object, for fewer than two waypoints, lengths that do not match the segments, or a curve that does not fit.
    explicit PathSimulation(const PathData& pathData);
    /// Straight segments between the positions of the children, in order. Throws `std::invalid_argument` for fewer
    /// than two children.
    explicit PathSimulation(const Transform& root);

    /// Callers must not change it.
    const std::vector<Vector3>& PathWps() const { return m_pathWps; }
    float Length() const { return m_length; }

    void GetPoint(float distance, Vector3& point);
    void GetTransform(float distance, Vector3& point, Rotation& rotation);
    /// At `Length()` × progress.
    void GetPointByProgress(float progress, Vector3& point);
    void GetTransformByProgress(float progress, Vector3& point, Rotation& rotation);

    void GetPointCache(float distance, Vector3& point, int precision);
    /// A point that only `GetPointCache` stored is computed again, facing and all.
    void GetTransformCache(float distance, Vector3& point, Rotation& rotation, int precision);
    void GetPointCacheByProgress(float progress, Vector3& point, int precision);
    void GetTransformCacheByProgress(float progress, Vector3& point, Rotation& rotation, int precision);

    /// Inside segment `segment`, `distance` from its start.
    void GetPoint(int segment, float distance, Vector3& point);
    void GetTransform(int segment, float distance, Vector3& point, Rotation& rotation);

    /// Finds the segment that a distance from the start lies on, and the distance into it. A distance that ends a
    /// segment stays on it; one past the total gives the segment count and the overshoot.
    void CalculateIndexAndDistance_Path(int& index, float& distance);
    /// The same over the pieces of a curve.
    static void CalculateIndexAndDistance_Bezier(const std::vector<float>& lengths, int& index, float& distance);

    void ClearCache();

private:
    /// The start and end of the piece of segment `segment` that `distance` into it lies on, and the distance left.
    void LocatePiece(int segment, float& distance, Vector3& start, Vector3& end) const;
    void Validate(std::string_view source) const;

    float m_length = 0;
    std::vector<Vector3> m_pathWps;
    std::vector<float> m_pathLengths;
    std::unordered_map<int, PathData::UPathBezierData> m_pathBezierMap;
    /// A cached answer; `rotation` counts only once `hasRotation`, and in `m_nearPlaces` the entry only once `stored`.
    struct CachedPlace {
        Vector3 point;
        Rotation rotation;
        bool hasRotation = false;
        bool stored = false;
    };
    /// The stored answer under a key; null when there is none.
    CachedPlace* FindPlace(int key);
    /// The entry under a key, made empty when there was none.
    CachedPlace& PlaceAt(int key);

    /// The answers of both cached forms under their keys, so that a walker's step looks up one entry: the keys from
    /// 0 to a bound, which the walkers' steps along the path give, by index, so that neighbouring steps read
    /// neighbouring memory; any other in the map.
    std::vector<CachedPlace> m_nearPlaces;
    std::unordered_map<int, CachedPlace> m_placeCache;
};

}  // namespace OrvixLogic
