#pragma once
// How a projectile or a pickup leaves a device. The room keeps every object that was created
// through it until its owner destroys it there, and counts each player's live objects against
// a bound; so the owner's device removes the object from the room, which takes every copy
// with it, while any other device removes only its own copy at once and leaves the room's
// record to the owner. Objects made offline (no room) are simply destroyed.

namespace chicane {

class GameObject;

void EndRoomObject(GameObject& object);

}  // namespace chicane
