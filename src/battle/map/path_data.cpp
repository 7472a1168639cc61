/*
 * Edits a path component's waypoints and curves, and names its fields to the scene layer. A curve
 * refers to its segment by the index of the starting waypoint, so inserting or removing a waypoint
 * also has to renumber the curves behind it.
 */
#include "battle/map/path_data.h"

#include "platform/scene/component_types.h"
#include "platform/scene/field_visitor.h"

namespace OrvixLogic {

namespace {

// Exists for its constructor, which runs during static initialisation; nothing here uses the
// object afterwards.
const ComponentRegistration<PathData> pathData;

}  // namespace

void PathData::UPathBezierData::DescribeFields(FieldVisitor& fields) {
    fields.Field("index", m_index);
    fields.Field("point", m_point);
    fields.Field("bezierPoints", m_bezierPoints);
    fields.Field("bezierLengths", m_bezierLengths);
}

void PathData::AddPoint(Vector3 point) {
    // The change is made on a copy and moved in last, so an allocation that throws leaves the
    // component's list as it was. The other edits work the same way.
    std::vector<Vector3> points = m_points;
    points.push_back(point);
    m_points = std::move(points);
}

void PathData::Insert(int index, Vector3 point) {
    if (index < 0 || index > static_cast<int>(m_points.size())) return;
    std::vector<Vector3> points = m_points;
    points.insert(points.begin() + index, point);
    m_points = std::move(points);
    for (UPathBezierData& bezier : m_bezierDatas) {
        // With waypoints A, B, C, D and a new X at 2, the curve on segment 1 (B to C) moves to
        // segment 2 (X to C), while one on segment 0 stays.
        if (bezier.m_index >= index - 1) ++bezier.m_index;
    }
}

void PathData::RemovePoint(int index) {
    if (index < 0 || index >= static_cast<int>(m_points.size())) return;
    std::vector<Vector3> points = m_points;
    points.erase(points.begin() + index);
    m_points = std::move(points);
    // Runs backwards because `RemoveBezier` closes the gap: the entries that shift down have been
    // handled already.
    for (int bezier = static_cast<int>(m_bezierDatas.size()) - 1; bezier >= 0; --bezier) {
        // Refers into the vector that `RemoveBezier` replaces, so it must not be read after that
        // call.
        int& start = m_bezierDatas[static_cast<std::size_t>(bezier)].m_index;
        if (start == index) {
            RemoveBezier(bezier);
        } else if (start > index) {
            --start;
        }
    }
}

void PathData::AddBezier(const UPathBezierData& bezierData) {
    if (bezierData.m_index >= static_cast<int>(m_points.size())) return;
    std::vector<UPathBezierData> beziers = m_bezierDatas;
    beziers.push_back(bezierData);
    m_bezierDatas = std::move(beziers);
}

void PathData::RemoveBezier(int index) {
    if (index < 0 || index >= static_cast<int>(m_bezierDatas.size())) return;
    std::vector<UPathBezierData> beziers = m_bezierDatas;
    beziers.erase(beziers.begin() + index);
    m_bezierDatas = std::move(beziers);
}

void PathData::DescribeFields(FieldVisitor& fields) {
    fields.Field("totalLength", m_totalLength);
    fields.Field("points", m_points);
    fields.Field("lengths", m_lengths);
    fields.Field("bezierDatas", m_bezierDatas);
}

}  // namespace OrvixLogic
