#pragma once

#include <vector>

#include "platform/math/vector.h"
#include "platform/scene/scene_component.h"

namespace OrvixLogic {

/// A walking path as the map's layout carries it: waypoints in walking order, the length of every segment and of the
/// whole, and curves that each replace one straight segment by a finely sampled polyline. Content sets every field;
/// the game only reads them, through a `PathSimulation`.
///
/// What the walker relies on, and the content keeps so: one length per segment; a curved segment's length is the sum
/// of its curve's piece lengths; the total is the sum of the segment lengths; every curve has a sample point; no two
/// curves replace the same segment.
class PathData : public SceneComponent {
public:
    /// A curve in place of the segment from waypoint `m_index` to the next.
    struct UPathBezierData {
        int m_index = 0;
        Vector3 m_point;  ///< Kept with the curve; walking does not read it.
        /// The inner sample points, in walking order.
        std::vector<Vector3> m_bezierPoints;
        /// One more than the samples: waypoint `m_index` to sample 0, on through the samples, the last sample to
        /// waypoint `m_index` + 1.
        std::vector<float> m_bezierLengths;

        void DescribeFields(FieldVisitor& fields);
    };

    // The editing tools' operations. None changes the lengths.

    void AddPoint(Vector3 point);
    /// `index` from 0 to the waypoint count. Curves from segment `index` − 1 on move up with the waypoints.
    void Insert(int index, Vector3 point);
    /// Also removes the curve that starts at the waypoint; nothing past the end.
    void RemovePoint(int index);
    /// Nothing for a curve that starts past the last waypoint.
    void AddBezier(const UPathBezierData& bezierData);
    /// By its place in `m_bezierDatas`; nothing past the end.
    void RemoveBezier(int index);

    void DescribeFields(FieldVisitor& fields) override;

    float m_totalLength = 0;
    std::vector<Vector3> m_points;  ///< World positions.
    std::vector<float> m_lengths;
    std::vector<UPathBezierData> m_bezierDatas;
};

}  // namespace OrvixLogic
