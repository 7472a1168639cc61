/*
 * Turns a distance along a path into a point and a facing. Both constructors fill the same
 * waypoints and segment lengths and end in `Validate`, whose checks the queries rely on when they
 * index. A query subtracts lengths until it reaches its segment, `LocatePiece` narrows that to one
 * straight piece, and the answer lies the remaining distance along it. The progress forms scale by
 * the total length first; the cached forms keep answers under a whole-number key, in a vector for
 * the common keys and in a hash map for the others.
 */
#include "battle/map/path_simulation.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "platform/core/numbers.h"
#include "platform/scene/scene_object.h"

namespace OrvixLogic {

namespace {

// At precision 10, distances 3.14 and 3.19 both give key 31 and share an answer. The precision is
// not part of the key, so the callers of one path have to agree on it: distance 2 at 10 and
// distance 1 at 20 both give 20.
int CacheKey(float distance, int precision) {
    return SaturatingCast<int>(static_cast<float>(precision) * distance);
}

/// The keys that `PathSimulation` keeps by index, from 0: enough for a long path at the walkers' precision.
constexpr int NEAR_KEYS = 1 << 16;

}  // namespace

// The total is taken over as given. `Validate` compares counts and not values, so the progress
// forms depend on the content's total matching its lengths.
PathSimulation::PathSimulation(const PathData& pathData)
    : m_length(pathData.m_totalLength), m_pathWps(pathData.m_points), m_pathLengths(pathData.m_lengths) {
    const std::string& name = pathData.Owner().Name();
    for (const PathData::UPathBezierData& bezier : pathData.m_bezierDatas) {
        // `emplace` keeps the first curve and reports false for a second on the same segment,
        // which would otherwise be dropped without a word.
        if (!m_pathBezierMap.emplace(bezier.m_index, bezier).second) {
            throw std::invalid_argument(
                fmt::format("the path \"{}\" has two curves on segment {}", name, bezier.m_index));
        }
    }
    Validate(name);
}

PathSimulation::PathSimulation(const Transform& root) {
    for (const Ref<Transform>& child : root.Children()) {
        // The first child has no predecessor and adds no length: children at x = 0, 3 and 7 give
        // the lengths 3 and 4 and a total of 7. Positions are copied, so children that move later
        // don't change the path.
        if (!m_pathWps.empty()) {
            const float length = (child->Position() - m_pathWps.back()).Length();
            m_pathLengths.push_back(length);
            m_length += length;
        }
        m_pathWps.push_back(child->Position());
    }
    Validate(root.Name());
}

void PathSimulation::Validate(std::string_view source) const {
    const auto fail = [source](const std::string& what) {
        throw std::invalid_argument(fmt::format("the path \"{}\" {}", source, what));
    };
    // Has to come first: `fail` throws, so the subtractions below can't wrap around on an empty
    // list.
    if (m_pathWps.size() < 2) fail(fmt::format("has {} waypoints, and needs two to be walked", m_pathWps.size()));
    if (m_pathLengths.size() != m_pathWps.size() - 1) {
        fail(fmt::format("has {} lengths for {} segments", m_pathLengths.size(), m_pathWps.size() - 1));
    }
    for (const auto& [segment, bezier] : m_pathBezierMap) {
        if (segment < 0 || segment >= static_cast<int>(m_pathLengths.size())) {
            fail(fmt::format("has a curve on segment {}, which it lacks", segment));
        }
        // The samples cut a curve into one more piece than there are samples. At least one is
        // needed, because `LocatePiece` takes the first and the last.
        if (bezier.m_bezierPoints.empty() || bezier.m_bezierLengths.size() != bezier.m_bezierPoints.size() + 1) {
            fail(fmt::format("has a curve on segment {} with {} samples and {} lengths", segment,
                             bezier.m_bezierPoints.size(), bezier.m_bezierLengths.size()));
        }
    }
}

void PathSimulation::GetPoint(float distance, Vector3& point) {
    Rotation rotation;
    GetTransform(distance, point, rotation);
}

void PathSimulation::GetTransform(float distance, Vector3& point, Rotation& rotation) {
    int index = 0;
    CalculateIndexAndDistance_Path(index, distance);
    // Only a distance past the end gets here. With lengths 3 and 4, a distance of 9 leaves index 2
    // and an overshoot of 2, which is dropped; a distance of exactly 7 stays on segment 1. The
    // facing comes from the last two waypoints even if a curve replaces that segment.
    if (index + 1 == static_cast<int>(m_pathWps.size())) {
        const Vector3 last = m_pathWps[m_pathWps.size() - 1];
        point = last;
        rotation = Rotation::Looking((last - m_pathWps[m_pathWps.size() - 2]).Normalized(), Vector3::UP);
        return;
    }
    GetTransform(index, distance, point, rotation);
}

void PathSimulation::GetPointByProgress(float progress, Vector3& point) {
    GetPoint(m_length * progress, point);
}

void PathSimulation::GetTransformByProgress(float progress, Vector3& point, Rotation& rotation) {
    GetTransform(m_length * progress, point, rotation);
}

void PathSimulation::GetPointCache(float distance, Vector3& point, int precision) {
    const int key = CacheKey(distance, precision);
    if (const CachedPlace* found = FindPlace(key)) {
        point = found->point;
        return;
    }
    // Computed for the distance asked and not for the key's own, so the first caller's distance
    // decides what later ones under the same key get.
    GetPoint(distance, point);
    PlaceAt(key).point = point;
}

void PathSimulation::GetTransformCache(float distance, Vector3& point, Rotation& rotation, int precision) {
    const int key = CacheKey(distance, precision);
    if (const CachedPlace* found = FindPlace(key); found && found->hasRotation) {
        point = found->point;
        rotation = found->rotation;
        return;
    }
    GetTransform(distance, point, rotation);
    // Point and facing are written together, so that both belong to the same distance even where
    // `GetPointCache` had already stored a point.
    CachedPlace& place = PlaceAt(key);
    place.point = point;
    place.rotation = rotation;
    place.hasRotation = true;
}

// The pointer holds only until `PlaceAt` grows the vector or `ClearCache` empties it; the callers
// read it at once.
PathSimulation::CachedPlace* PathSimulation::FindPlace(int key) {
    if (key >= 0 && key < NEAR_KEYS) {
        const auto index = static_cast<std::size_t>(key);
        // Growing the vector leaves gaps of default entries, so an index within its size is not
        // enough: `stored` tells an answer from a gap.
        return index < m_nearPlaces.size() && m_nearPlaces[index].stored ? &m_nearPlaces[index] : nullptr;
    }
    const auto found = m_placeCache.find(key);
    return found == m_placeCache.end() ? nullptr : &found->second;
}

PathSimulation::CachedPlace& PathSimulation::PlaceAt(int key) {
    // Here being in the map is what marks an entry as present, so `stored` is not set.
    if (key < 0 || key >= NEAR_KEYS) return m_placeCache[key];
    const auto index = static_cast<std::size_t>(key);
    if (index >= m_nearPlaces.size()) {
        // Grows to the index or to double the size, whichever is more, up to the bound. From 100
        // entries, key 130 gives 200 and key 500 gives 501. The bound can't cut off the index,
        // since larger keys went to the map above.
        m_nearPlaces.resize(std::min(std::max(index + 1, 2 * m_nearPlaces.size()), std::size_t{NEAR_KEYS}));
    }
    CachedPlace& place = m_nearPlaces[index];
    place.stored = true;
    return place;
}

void PathSimulation::GetPointCacheByProgress(float progress, Vector3& point, int precision) {
    GetPointCache(m_length * progress, point, precision);
}

void PathSimulation::GetTransformCacheByProgress(float progress, Vector3& point, Rotation& rotation, int precision) {
    GetTransformCache(m_length * progress, point, rotation, precision);
}

void PathSimulation::GetPoint(int segment, float distance, Vector3& point) {
    Vector3 start, end;
    LocatePiece(segment, distance, start, end);
    point = start + (end - start).Normalized() * distance;
}

void PathSimulation::GetTransform(int segment, float distance, Vector3& point, Rotation& rotation) {
    Vector3 start, end;
    LocatePiece(segment, distance, start, end);
    const Vector3 direction = (end - start).Normalized();
    point = start + direction * distance;
    rotation = Rotation::Looking(direction, Vector3::UP);
}

void PathSimulation::LocatePiece(int segment, float& distance, Vector3& start, Vector3& end) const {
    // The segment forms are public and take any index, so this is checked here and not left to
    // `Validate`.
    if (segment < 0 || segment + 1 >= static_cast<int>(m_pathWps.size())) {
        throw std::out_of_range(fmt::format("a path of {} waypoints has no segment {}", m_pathWps.size(), segment));
    }
    const auto curve = m_pathBezierMap.find(segment);
    // A straight segment is a single piece, so `distance` stays as it came.
    if (curve == m_pathBezierMap.end()) {
        start = m_pathWps[static_cast<std::size_t>(segment)];
        end = m_pathWps[static_cast<std::size_t>(segment) + 1];
        return;
    }
    const std::vector<Vector3>& samples = curve->second.m_bezierPoints;
    const std::vector<float>& lengths = curve->second.m_bezierLengths;
    int piece = 0;
    CalculateIndexAndDistance_Bezier(lengths, piece, distance);
    // With samples a, b and c there are four lengths, and this is 3. Piece 0 runs from the
    // waypoint to a, 1 from a to b, 2 from b to c, and 3 from c to the next waypoint.
    const int lastInner = static_cast<int>(lengths.size()) - 1;
    if (piece == 0) {
        start = m_pathWps[static_cast<std::size_t>(segment)];
        end = samples.front();
    } else if (piece < lastInner) {
        start = samples[static_cast<std::size_t>(piece) - 1];
        end = samples[static_cast<std::size_t>(piece)];
    } else {
        start = samples.back();
        end = m_pathWps[static_cast<std::size_t>(segment) + 1];
    }
}

void PathSimulation::CalculateIndexAndDistance_Path(int& index, float& distance) {
    CalculateIndexAndDistance_Bezier(m_pathLengths, index, distance);
}

void PathSimulation::CalculateIndexAndDistance_Bezier(const std::vector<float>& lengths, int& index, float& distance) {
    index = 0;
    // The strict comparison keeps a distance that ends a segment on it: with lengths 3 and 4, 3
    // gives index 0 and 3 left, and 5 gives index 1 and 2 left. A negative distance stops at index
    // 0 unchanged when the lengths are not negative.
    while (index < static_cast<int>(lengths.size()) && distance - lengths[static_cast<std::size_t>(index)] > 0) {
        distance -= lengths[static_cast<std::size_t>(index)];
        ++index;
    }
}

void PathSimulation::ClearCache() {
    // The size falls to 0, so later growth starts from default entries and no old `stored` mark
    // survives.
    m_nearPlaces.clear();
    m_placeCache.clear();
}

}  // namespace OrvixLogic
