/*
 * Builds the advert's panel out of scene objects and leads a press of its button back to whoever
 * opened it. The button names the "Close" handler that the constructor registers, and that handler
 * runs the callback given to Open. A press does not itself take the panel down: the opener has to
 * call Remove, which destroys the root object.
 */
#include "services/AdvertCard.h"

#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/LayoutRect.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/TextLabel.h"

namespace chicane::services {

namespace {

constexpr float kScreenWidth = 1280, kScreenHeight = 720;

GameObject& Part(Scene& scene, GameObject& parent, const char* name, Vector2 position, Vector2 size) {
  GameObject& part = scene.CreateObject(name, &parent.transform());
  auto& rect = part.AddComponent<LayoutRect>();
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
  return part;
}

}  // namespace

AdvertCard::AdvertCard() { Handle("Close", [this](const Values&) { Close(); }); }

AdvertCard& AdvertCard::Open(Scene& scene, const std::string& title, std::function<void()> onClose) {
  GameObject& root = scene.CreateObject("Advert");
  scene.KeepAcrossLoads(root);
  root.AddComponent<LayoutRect>().sizeDelta = {kScreenWidth, kScreenHeight};
  root.AddComponent<Image>().color = Color{0.08f, 0.08f, 0.12f, 1};
  auto& card = root.AddComponent<AdvertCard>();
  card.onClose_ = std::move(onClose);
  Part(scene, root, "Title", {0, 40}, {900, 120}).AddComponent<TextLabel>().text = title;
  Part(scene, root, "Notice", {0, -60}, {900, 60}).AddComponent<TextLabel>().text = "A local card: nothing is fetched";
  GameObject& close = Part(scene, root, "Close", {560, 310}, {140, 70});
  close.AddComponent<Image>().color = Color{0.3f, 0.3f, 0.35f, 1};
  // The name must match the one given to Handle in the constructor, and the target is the root
  // because the AdvertCard sits there.
  close.AddComponent<Button>().onClick.push_back({&root, "Close", {}});
  Part(scene, close, "Label", {0, 0}, {140, 70}).AddComponent<TextLabel>().text = "Close";
  return card;
}

void AdvertCard::Remove() {
  // Cleared first, so that a press after this has no callback to run.
  onClose_ = nullptr;
  runtime().scene().Destroy(gameObject());
}

void AdvertCard::Close() {
  // The callback moves to a local because it may call Remove, which clears onClose_ while the
  // callback is still running.
  if (auto close = std::move(onClose_)) close();
}

}  // namespace chicane::services
