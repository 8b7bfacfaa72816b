#pragma once
// The names of the player properties that every player of a room publishes in the lobby and
// the race scenes read, spelled here once. Other devices meet only through these texts.
// Character arrays, so that they serve as property-table keys and look-ups alike.

namespace chicane::property {

inline constexpr char Spawn[] = "spawn";        // int32: the player's start slot
inline constexpr char Car[] = "car";            // int32: the car model index
inline constexpr char Tuning[] = "tuning";      // text: the installed-parts string
inline constexpr char CarColor[] = "carColor";  // int32: the car's body colour index
inline constexpr char RimColor[] = "rimColor";  // int32: the car's rim colour index
inline constexpr char Avatar[] = "avatar";      // text: the address of the driver's picture
inline constexpr char Laps[] = "laps";          // int32, on the master only: the room's laps; 0 the track's own

}  // namespace chicane::property
