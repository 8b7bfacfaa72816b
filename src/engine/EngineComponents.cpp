/*
 * Fills a ComponentRegistry with the component types the engine provides, each under a fixed name.
 * SceneLoader looks up the "type" text of a component entry in its registry, so these names are
 * part of the content format.
 */
#include "engine/EngineComponents.h"

#include "platform/ActiveSwitch.h"
#include "platform/Animator.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/ComponentRegistry.h"
#include "platform/Image.h"
#include "platform/InputField.h"
#include "platform/LayoutRect.h"
#include "platform/MeshShape.h"
#include "platform/NetworkView.h"
#include "platform/OverlayFader.h"
#include "platform/Renderer.h"
#include "platform/Text3D.h"
#include "platform/TextLabel.h"
#include "platform/Toggle.h"

namespace chicane {

// A component entry naming a type its registry lacks makes the scene build fail with ContentError,
// so renaming a string here breaks documents that use it.
void RegisterEngineComponents(ComponentRegistry& registry) {
  registry.Register<ActiveSwitch>("ActiveSwitch");
  registry.Register<Animator>("Animator");
  registry.Register<Button>("Button");
  registry.Register<Camera>("Camera");
  registry.Register<Image>("Image");
  registry.Register<InputField>("InputField");
  registry.Register<LayoutRect>("LayoutRect");
  registry.Register<MeshShape>("MeshShape");
  registry.Register<NetworkView>("NetworkView");
  registry.Register<OverlayFader>("OverlayFader");
  registry.Register<Renderer>("Renderer");
  registry.Register<Text3D>("Text3D");
  registry.Register<TextLabel>("TextLabel");
  registry.Register<Toggle>("Toggle");
}

}  // namespace chicane
