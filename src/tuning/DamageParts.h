#pragma once
// Collects the meshes of the tuning parts created on a car, in the order they were made, and
// hands them to the car's deformation handling by message. A message carries values, not
// references, so each mesh travels as its position in deformMeshesList, which the receiver
// reads from this component.

#include <vector>

#include "platform/Component.h"
#include "platform/MeshShape.h"
#include "platform/Ref.h"

namespace chicane {

class DamageParts : public Component {
 public:
  std::vector<Ref<MeshShape>> deformMeshesList;

  void AddDamagePart(MeshShape& part) { deformMeshesList.emplace_back(&part); }
  // "SetDeformMeshesLength" (count), "SetDeformMeshes" (position) once per mesh, in list
  // order, then "SetDeformation".
  void SetDamageParts();
  // "ResetDeformMeshes", then "SetDeformation".
  void SetNoDamageParts();
};

}  // namespace chicane
