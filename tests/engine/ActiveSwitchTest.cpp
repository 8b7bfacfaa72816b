// A dialog opened and closed by buttons through the control that shows or hides an object.

#include <gtest/gtest.h>

#include "platform/ActiveSwitch.h"
#include "platform/Button.h"
#include "support/TestDevice.h"

namespace chicane::test {
namespace {

// Presses two buttons of a loaded scene and checks that a dialog which starts inactive opens and
// closes. Each button's onClick names an object and an operation, Show or Hide, and the
// ActiveSwitch on that object applies it to its target, the dialog. The opener sits outside the
// dialog, since a button inside it cannot be pressed while it is hidden.
TEST(ActiveSwitch, ButtonsOpenAndCloseADialogThatCannotOpenItself) {
  TestDevice t;
  t.content.AddScene("S", Doc("scenes/S.json", R"({"objects": [
    {"name": "Dialog", "active": false, "children": [
      {"name": "Close", "components": [
        {"type": "ActiveSwitch", "fields": {"target": "Dialog"}},
        {"type": "Button", "fields": {"onClick": [{"target": "Dialog/Close", "operation": "Hide"}]}}]}]},
    {"name": "Open", "components": [
      {"type": "ActiveSwitch", "fields": {"target": "Dialog"}},
      {"type": "Button", "fields": {"onClick": [{"target": "Open", "operation": "Show"}]}}]}]})"));
  Device& d = t.Start();
  d.LoadSceneNow("S");
  GameObject& opener = *d.scene().Find("Open");
  Button& open = *opener.GetComponent<Button>();
  ASSERT_NE(opener.GetComponent<ActiveSwitch>()->target, nullptr);
  // Reached through the switch's resolved target, because the scene's Find skips inactive objects.
  GameObject& dialog = *opener.GetComponent<ActiveSwitch>()->target;
  Button& close = *dialog.transform().Find("Close")->gameObject().GetComponent<Button>();

  close.Press();
  EXPECT_FALSE(dialog.activeSelf()) << "a button inside a hidden dialog cannot be pressed";
  open.Press();
  EXPECT_TRUE(dialog.activeSelf());
  open.Press();
  EXPECT_TRUE(dialog.activeSelf()) << "showing a shown dialog changes nothing";
  close.Press();
  EXPECT_FALSE(dialog.activeSelf());
}

}  // namespace
}  // namespace chicane::test
