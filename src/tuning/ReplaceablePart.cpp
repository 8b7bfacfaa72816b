/*
 * Shows, hides and paints one optional part of a car. The OnBtnPart message is the entry:
 * selecting creates the copy on first use and paints it, while deselecting only deactivates it, so
 * later selections reuse the same copy. PaintPart is a message as well, which lets a colour change
 * repaint the part without selecting it again. Painting needs both a copy and a ColorSetting.
 */
#include "tuning/ReplaceablePart.h"

#include "platform/MeshShape.h"
#include "platform/Renderer.h"
#include "platform/Runtime.h"
#include "tuning/ColorSetting.h"
#include "tuning/DamageParts.h"
#include "tuning/TuningLayer.h"

namespace chicane {

ReplaceablePart::ReplaceablePart() {
  Handle("OnBtnPart", &ReplaceablePart::OnBtnPart);
  Handle("PaintPart", &ReplaceablePart::PaintPart);
}

void ReplaceablePart::OnEnable() {
  // The parent is the category; the loop climbs two more levels, through "Tuning" to the car. A
  // shallower hierarchy leaves car null, and SetDeformation then does nothing.
  Transform* up = transform().parent();
  for (int i = 1; i < 3 && up; ++i) up = up->parent();
  car = up ? &up->gameObject() : nullptr;
}

void ReplaceablePart::Update() {
  if (mountPoint && installedPart) installedPart->transform().SetPosition(mountPoint->transform().position());
}

void ReplaceablePart::OnBtnPart(bool selected) {
  if (selected) ShowTuningPart();
  else HideTuningPart();
}

void ReplaceablePart::ShowTuningPart() {
  if (tuningPart.empty()) return;
  if (installedPart) {
    installedPart->SetActive(true);
  } else {
    const Transform* mount = mountPoint ? &mountPoint->transform() : nullptr;
    GameObject* copy = runtime().Instantiate(tuningPart.name, mount ? mount->position() : Vector3::Zero(),
                                             mount ? mount->rotation() : Quaternion::Identity());
    if (!copy) return;
    installedPart = copy;
    if (!useDefaultScale && chassis) copy->transform().SetLocalScale(chassis->transform().localScale());
    copy->transform().SetParent(chassis ? &chassis->transform() : nullptr, true);
    PutOnTuningLayer(*copy);
    // Only the creating branch registers meshes, so showing the part again does not hand them over
    // twice.
    SetDeformation(*copy);
  }
  PaintPart();
}

void ReplaceablePart::HideTuningPart() {
  if (installedPart) installedPart->SetActive(false);
}

void ReplaceablePart::SetDeformation(GameObject& part) {
  DamageParts* damage = car ? car->GetComponent<DamageParts>() : nullptr;
  if (!damage) return;
  if (auto* mesh = part.GetComponent<MeshShape>()) damage->AddDamagePart(*mesh);
  for (Transform* child : part.transform().children()) {
    if (auto* mesh = child->gameObject().GetComponent<MeshShape>()) damage->AddDamagePart(*mesh);
  }
}

bool ReplaceablePart::Finish(Renderer& renderer, bool always) const {
  // With useCarMaterial set this is false, so a child that has its own texture is left untouched,
  // while the root, painted with always, still takes the colour.
  const bool own = !material.name.empty() && !useCarMaterial;
  if (renderer.material.mainTexture().empty() && useCarMaterial) {
    renderer.material = colorSetting->carMaterial;
  } else if (own) {
    renderer.material = material;
  } else if (!always) {
    return false;
  }
  colorSetting->Paint(renderer);
  return true;
}

void ReplaceablePart::PaintPart() {
  if (!installedPart || !colorSetting) return;
  if (Renderer* renderer = installedPart->GetComponent<Renderer>()) Finish(*renderer, true);
  for (Transform* child : installedPart->transform().children()) {
    if (Renderer* renderer = child->gameObject().GetComponent<Renderer>()) Finish(*renderer, false);
  }
}

}  // namespace chicane
