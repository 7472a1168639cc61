/*
 * Checks when ShadowOutlines asks for an outline anew and when it forgets one. The function that
 * finds an outline returns the count of finds so far as its vertex, so the number that comes back
 * tells which find an answer stems from. Sweep marks the end of a frame.
 */
#include <gtest/gtest.h>

#include "platform/assets/primitives.h"
#include "platform/drawing/shadow_outlines.h"

namespace {

// Each call makes a mesh of its own, so two cubes are equal in shape and still different meshes.
Ref<Mesh> Cube() {
    return Make<Mesh>("cube", *MakePrimitive("cube"));
}

TEST(ShadowOutlines, AnOutlineIsFoundAgainOnlyForAnotherMeshOrDirectionAndForgottenWhenNotAskedFor) {
    const Ref<Mesh> cube = Cube(), other = Cube();
    ShadowOutlines outlines;
    int finds = 0;
    const auto ask = [&](const Ref<Mesh>& mesh, Vector3 light) {
        const std::vector<std::uint32_t>& vertices = outlines.Outline(mesh, light, [&] {
            ++finds;
            return std::vector<std::uint32_t>{static_cast<std::uint32_t>(finds)};
        });
        return vertices.front();
    };

    EXPECT_EQ(ask(cube, Vector3::UP), 1u);
    outlines.Sweep();
    EXPECT_EQ(ask(cube, Vector3::UP), 1u) << "kept from the frame before";
    EXPECT_EQ(ask(other, Vector3::UP), 2u);
    // Minus zero compares equal to zero as a number but has other bits, so it costs a new find.
    EXPECT_EQ(ask(cube, {0, 1, -0.0f}), 3u) << "a direction counts bit for bit";
    outlines.Sweep();

    // Nothing was asked for since the sweep before, so this one drops all three entries.
    outlines.Sweep();
    EXPECT_EQ(outlines.Count(), 0u);
    EXPECT_EQ(cube.use_count(), 1) << "its mesh is let go";
    EXPECT_EQ(ask(cube, Vector3::UP), 4u);
}

}  // namespace
