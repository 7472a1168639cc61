#pragma once

class BoxCollider;

/// Implemented by a component that wants to know what touches its object's trigger volumes. Once a frame, after the
/// late-frame calls, every pair of running colliders on two objects of which at least one is a trigger is tested
/// where the objects stand; the running components of both objects that implement this are told when a pair begins
/// and ends to overlap, each with the collider on the other object. A pair also ends when either collider stops
/// running, also by being destroyed; the other object is then told with the collider as it was.
///
/// Pairs are told in a fixed order: the ends first, in the order the pairs began; then the beginnings, in the order
/// their colliders began to run. The object of the collider that began to run first is told first. A handler may move,
/// switch off or destroy anything; a beginning whose collider has stopped running by its turn is not told, and tells no
/// end later.
class TriggerListener {
public:
    virtual ~TriggerListener() = default;

    /// `other` stays good for the length of the call.
    virtual void OnTriggerEnter(BoxCollider& other) = 0;
    virtual void OnTriggerExit(BoxCollider& other) = 0;
};
