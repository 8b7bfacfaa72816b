/*
 * Keeps axis values and button states by name, creating an entry at the first write; reading an
 * unknown name gives zero or false and adds nothing.
 */
#include "platform/Input.h"

namespace chicane {

float Input::GetAxis(std::string_view name) const {
  const auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}

bool Input::GetButton(std::string_view name) const {
  const auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.held;
}

bool Input::GetButtonDown(std::string_view name) const {
  const auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.down;
}

bool Input::GetButtonUp(std::string_view name) const {
  const auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.up;
}

void Input::SetAxis(std::string_view name, float value) {
  auto it = axes_.find(name);
  // The lookup takes the view as it is; a std::string is built only for a new name.
  if (it == axes_.end()) it = axes_.emplace(std::string(name), 0.0f).first;
  it->second = value;
}

void Input::PressButton(std::string_view name) {
  auto it = buttons_.find(name);
  if (it == buttons_.end()) it = buttons_.emplace(std::string(name), Button{}).first;
  // Pressing a held button again raises no second down.
  if (!it->second.held) it->second.down = true;
  it->second.held = true;
}

void Input::ReleaseButton(std::string_view name) {
  const auto it = buttons_.find(name);
  if (it == buttons_.end() || !it->second.held) return;
  it->second.held = false;
  // Down stays set, so a press and release within one frame show both edges.
  it->second.up = true;
}

void Input::EndFrame() {
  // Held and the axes carry over.
  for (auto& [name, button] : buttons_) button.down = button.up = false;
  touches_.clear();
}

}  // namespace chicane
