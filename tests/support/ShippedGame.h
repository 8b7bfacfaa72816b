#pragma once
// The game as it ships, read once per test program: the content folder and a registry of
// every component type. Neither changes once made, so every test of a program shares them.

#include "engine/ContentLibrary.h"
#include "platform/ComponentRegistry.h"

namespace chicane::test {

[[nodiscard]] const ContentLibrary& ShippedContent();
[[nodiscard]] const ComponentRegistry& GameRegistry();

}  // namespace chicane::test
