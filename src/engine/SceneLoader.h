#pragma once
// Builds scene objects from content documents. Every object of a document is made staged,
// every field set and every reference resolved before any component wakes, as an editor's
// scene would be. A document that cannot be used throws ContentError naming the file, the
// object and the field, and leaves no half-built objects behind.
//
// Object entries:  {"name", "tag", "layer", "active", "position": [x,y,z],
//                   "rotation": [Euler x,y,z in degrees], "scale", "template": "Car0",
//                   "components": [{"type", "enabled", "fields": {...}}], "children": [...]}
// A scene document is {"objects": [...]}; a template document is {"object": {...}}.
// References are paths of object names: from a root object of the scene, or from the
// template's root object ("." is the root itself).

#include <functional>
#include <string>
#include <vector>

#include "engine/ContentLibrary.h"
#include "platform/ComponentRegistry.h"
#include "platform/Scene.h"

namespace chicane {

class SceneLoader {
 public:
  SceneLoader(Scene& scene, const ContentLibrary& content, const ComponentRegistry& registry)
      : scene_(scene), content_(content), registry_(registry) {}

  // The root objects of the scene document, awake.
  std::vector<GameObject*> LoadScene(const ContentLibrary::Document& doc);
  using BeforeWake = std::function<void(GameObject& root)>;
  // A copy of the template document at a world pose, awake. `beforeWake` runs once the copy
  // is complete, before any of its components wakes.
  GameObject& Instantiate(const ContentLibrary::Document& doc, Vector3 position, Quaternion rotation,
                          const BeforeWake& beforeWake = {});

 private:
  class Build;

  Scene& scene_;
  const ContentLibrary& content_;
  const ComponentRegistry& registry_;
};

}  // namespace chicane
