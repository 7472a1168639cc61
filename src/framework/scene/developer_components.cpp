/*
 * Registers three components during static initialisation, and gives `Test` its two fields and its
 * start-up log.
 */
#include "framework/scene/developer_components.h"

#include <stdexcept>

#include "platform/core/log_sink.h"
#include "platform/scene/field_visitor.h"
#include "platform/scene/scene_object.h"
#include "platform/text/format.h"

namespace {

const ComponentRegistration<Test> testRegistration;
const ComponentRegistration<StripDefine> stripDefineRegistration;
const ComponentRegistration<FrameworkHolder> frameworkHolderRegistration;

}  // namespace

void Test::DescribeFields(FieldVisitor& fields) {
    fields.Field("test", test);
    fields.Field("root", root);
}

void Test::OnStart() {
    const Matrix4 localToWorld = GetTransform().LocalToWorld();
    LogSink::Info(localToWorld.ToString());
    // The matrix is already logged by now, so a missing `root` costs only the second line.
    if (!Exists(root)) throw std::logic_error("The Test component of '" + Name() + "' has no root");
    // With a matrix that only shifts x by 1, a position of (2, 0, 0) gives (3, 0, 0).
    const Vector3 point = localToWorld.ApplyToPoint(root->Position());
    LogSink::Info(FormatText("{0}, {1}, {2}", point.x, point.y, point.z));
}
