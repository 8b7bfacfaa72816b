/*
 * Reads the saved name once at start; an empty one or the literal "Player" leaves the field's own
 * text as it was.
 */
#include "network/NickNameField.h"

#include <string>

#include "platform/InputField.h"
#include "platform/PreferenceKeys.h"
#include "platform/Runtime.h"

namespace chicane {

void NickNameField::Start() {
  const std::string name = runtime().prefs().GetString(keys::PlayerName, "Player");
  if (name.empty() || name == "Player") return;
  if (auto* field = GetComponent<InputField>()) field->text = name;
}

}  // namespace chicane
