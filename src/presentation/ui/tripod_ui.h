#pragma once

#include <cstdint>

#include "platform/math/vector.h"
#include "platform/scene/scene_component.h"

class Sprite;
class UiImage;

/// Holds an icon of a screen: a transform to place and the image on it or below it.
class TripodUI : public SceneComponent {
public:
    std::uint32_t id = 0;

    void Init(Ref<Transform> trans);
    void SetIcon(Ref<Sprite> sprite);
    void SetActive(bool active);

    Vector3 localPosition() const;
    void SetlocalPosition(Vector3 value);
    Vector3 localScale() const;
    void SetlocalScale(Vector3 value);

    void DescribeFields(FieldVisitor& fields) override;

private:
    Ref<Transform> m_trans;
    Ref<UiImage> m_icon;
};
