// `chicane controls`: the control-scheme screen as a player uses it, headless: it shows the
// stored scheme on its three toggles and, with --set, taps the toggle of another scheme, which
// stores it in the profile.

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "app/Commands.h"
#include "app/PlayerGame.h"
#include "engine/ContentError.h"
#include "platform/GameObject.h"
#include "platform/PreferenceKeys.h"
#include "platform/TextLabel.h"
#include "platform/Toggle.h"
#include "platform/VehicleSettings.h"

namespace chicane::app {

namespace {

struct ControlsOptions {
  std::string set;  // empty: only show
  std::string data;
};

// The scheme's name on the command line, and its toggle in the scene "Controls".
struct SchemeEntry {
  const char* name;
  const char* toggle;
};
constexpr SchemeEntry kSchemes[] = {
    {"tilt", "Controls/Canvas/Tilt"}, {"arrows", "Controls/Canvas/Arrows"}, {"wheel", "Controls/Canvas/Wheel"}};

constexpr const char* kControlsProgram = "chicane controls";

Toggle* ToggleAt(Device& device, const char* path) {
  GameObject* object = device.scene().Find(path);
  return object ? object->GetComponent<Toggle>() : nullptr;
}

const char* OnOff(bool on) { return on ? "on" : "off"; }

void Print(Device& device) {
  const std::int32_t stored = device.prefs().GetInt(keys::ControlType, -1);
  std::string chosen = "none";
  for (const SchemeEntry& s : kSchemes) {
    const Toggle* toggle = ToggleAt(device, s.toggle);
    if (toggle && toggle->isOn) chosen = s.name;
  }
  std::printf("control scheme %s (stored ControlType %d)\n", chosen.c_str(), stored);
  for (const SchemeEntry& s : kSchemes) {
    const Toggle* toggle = ToggleAt(device, s.toggle);
    GameObject* label = device.scene().Find(std::string(s.toggle) + "/Label");
    const TextLabel* text = label ? label->GetComponent<TextLabel>() : nullptr;
    std::printf("  [%c] %-7s %s\n", toggle && toggle->isOn ? 'x' : ' ', s.name, text ? text->text.c_str() : "");
  }
  if (const auto* settings = device.services().Find<VehicleSettings>()) {
    std::printf("steering wheel %s, accelerometer steering %s\n", OnOff(settings->steeringWheel),
                OnOff(settings->accelerometerSteering));
  }
}

int RunControls(const ControlsOptions& options) {
  try {
    PlayerGameOptions start;
    start.data = options.data;
    start.program = "chicane controls";
    PlayerGame game(start);
    Device& device = game.device();
    device.LoadSceneNow("Controls");
    device.Frame(0.02f);
    for (const SchemeEntry& s : kSchemes) {
      if (options.set != s.name) continue;
      Toggle* toggle = ToggleAt(device, s.toggle);
      if (!toggle) return Fail(kControlsProgram, 1, std::string("the screen has no toggle ") + s.toggle);
      // A tap on the chosen toggle leaves it chosen; on another, chooses that one.
      if (!toggle->isOn) toggle->Press();
      device.Frame(0.02f);
    }
    Print(device);
    return 0;
  } catch (const GameStartError& e) {
    std::fprintf(stderr, "chicane controls: %s\n", e.what());
    return e.exitStatus;
  } catch (const ContentError& e) {
    return Fail(kControlsProgram, 1, e.what());
  }
}

}  // namespace

void AddControlsCommand(CLI::App& app, int& exitStatus) {
  auto o = std::make_shared<ControlsOptions>();
  CLI::App* command = app.add_subcommand("controls", "Show the control scheme for driving, or choose and store another");
  command->add_option("--set", o->set, "choose a scheme: tilt (accelerometer), arrows (buttons), wheel (on-screen wheel)")
      ->check(CLI::IsMember({"tilt", "arrows", "wheel"}));
  command->add_option("--data", o->data,
                      "the profile's data folder (default: $XDG_DATA_HOME/chicane or ~/.local/share/chicane)");
  command->callback([o, &exitStatus] { exitStatus = RunControls(*o); });
}

}  // namespace chicane::app
