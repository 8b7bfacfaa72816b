#pragma once
// Wiring the physics into a program: the component types content may name, and the physics
// world of a Device. A Device gets its world before its first scene loads.

namespace chicane {

class ComponentRegistry;
class Device;
class BulletWorld;

void RegisterPhysicsComponents(ComponentRegistry& registry);
BulletWorld& InstallPhysics(Device& device);

}  // namespace chicane
