// The front end's rules that need no window: where interface elements sit and what a click
// reaches, where the camera puts a world point, and what keys and clicks do to the Device.

#include <gtest/gtest.h>

#include <optional>

#include <SDL2/SDL_events.h>

#include "engine/ContentLibrary.h"
#include "engine/Device.h"
#include "front/CameraView.h"
#include "front/PlayerControls.h"
#include "front/UiLayout.h"
#include "front/UiPainter.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/ComponentRegistry.h"
#include "platform/Image.h"
#include "platform/InputField.h"
#include "platform/LayoutRect.h"
#include "platform/Scene.h"
#include "platform/TextLabel.h"
#include "platform/Toggle.h"

namespace chicane {
namespace {

using front::ScreenRect;
using front::UiLayout;

// Records the operations that the interface's bindings call.
class Clicks : public Component {
 public:
  // A UiBinding names its operation by string, so the names registered here must match the "Click"
  // and "Edited" that the tests bind.
  Clicks() {
    Handle("Click", &Clicks::Click);
    Handle("Edited", &Clicks::Edited);
  }
  // Kept in the order of the calls, so a test can check how often and in what order the bindings
  // ran; `lastText` holds the latest edit alone.
  std::vector<std::string> calls;
  std::string lastText;
  void Click() { calls.push_back("Click"); }
  void Edited(std::string text) {
    calls.push_back("Edited");
    lastText = std::move(text);
  }
};

class FrontRulesTest : public ::testing::Test {
 protected:
  FrontRulesTest() : device_(content_, registry_) {}

  // `position` is the offset from the parent's centre to this element's centre, with y counting
  // up, while the laid-out rectangles are measured from the window's top left corner with y
  // counting down.
  GameObject& Element(const std::string& name, Transform* parent, Vector2 position, Vector2 size) {
    GameObject& o = scene().CreateObject(name, parent);
    auto& rect = o.AddComponent<LayoutRect>();
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return o;
  }
  Scene& scene() { return device_.scene(); }

  // Members are built in the order they are declared. The Device is constructed from the other
  // two, so it must stay below them; it is also destroyed before them.
  ContentLibrary content_;
  ComponentRegistry registry_;
  Device device_;
};

void ExpectRect(const ScreenRect& r, float x, float y, float w, float h) {
  EXPECT_FLOAT_EQ(r.x, x);
  EXPECT_FLOAT_EQ(r.y, y);
  EXPECT_FLOAT_EQ(r.width, w);
  EXPECT_FLOAT_EQ(r.height, h);
}

TEST_F(FrontRulesTest, RectanglesNestFromTheirParentsCentresAndFitTheWindow) {
  GameObject& canvas = Element("Canvas", nullptr, {0, 0}, {1280, 720});
  GameObject& panel = Element("Panel", &canvas.transform(), {100, 50}, {400, 200});
  panel.transform().SetLocalScale({2, 2, 1});
  GameObject& button = Element("Button", &panel.transform(), {10, -20}, {50, 30});
  struct Case {
    int width, height;
    ScreenRect canvas, panel, button;
  };
  // The panel's scale doubles its own size and what its children are offset and sized by.
  for (const Case& c : {
           // The panel's centre is (640 + 100, 360 - 50) = (740, 310) and its size 800 by 400,
           // which puts its corner at (340, 110). The button's offset doubles to (20, -40), so its
           // centre is (760, 350) and its corner (710, 320).
           Case{1280, 720, {0, 0, 1280, 720}, {340, 110, 800, 400}, {710, 320, 100, 60}},
           // Twice the reference: everything twice as far and as big.
           Case{2560, 1440, {0, 0, 2560, 1440}, {680, 220, 1600, 800}, {1420, 640, 200, 120}},
           // Too tall: the reference screen fits the width and sits in the middle.
           Case{640, 720, {0, 180, 640, 360}, {170, 235, 400, 200}, {355, 340, 50, 30}},
       }) {
    // The scene stays the same between the cases; only the window's size given to the layout
    // changes. In the 640 by 720 window the scale is 0.5, so the screen is 360 high with 180 left
    // above and below it.
    const UiLayout layout(scene(), c.width, c.height);
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    ExpectRect(layout.Find(canvas)->rect, c.canvas.x, c.canvas.y, c.canvas.width, c.canvas.height);
    ExpectRect(layout.Find(panel)->rect, c.panel.x, c.panel.y, c.panel.width, c.panel.height);
    ExpectRect(layout.Find(button)->rect, c.button.x, c.button.y, c.button.width, c.button.height);
  }
}

TEST_F(FrontRulesTest, HiddenElementsAndTheirChildrenAreNotLaidOut) {
  GameObject& canvas = Element("Canvas", nullptr, {0, 0}, {1280, 720});
  GameObject& panel = Element("Panel", &canvas.transform(), {0, 0}, {400, 200});
  GameObject& inside = Element("Inside", &panel.transform(), {0, 0}, {50, 30});
  // Only the panel is switched off. The child's own flag is untouched, so its absence from the
  // layout comes from its parent. The layout is built after this call.
  panel.SetActive(false);
  const UiLayout layout(scene(), 1280, 720);
  EXPECT_NE(layout.Find(canvas), nullptr);
  EXPECT_EQ(layout.Find(panel), nullptr);
  EXPECT_EQ(layout.Find(inside), nullptr);
}

TEST_F(FrontRulesTest, AClickReachesTheTopmostControlUnderIt) {
  GameObject& canvas = Element("Canvas", nullptr, {0, 0}, {1280, 720});
  GameObject& buttonObject = Element("Button", &canvas.transform(), {0, 0}, {200, 100});
  buttonObject.AddComponent<Image>();
  auto& button = buttonObject.AddComponent<Button>();
  // The label covers the whole button and lies on top of it, so each click on the button also
  // lands on the label.
  Element("Label", &buttonObject.transform(), {0, 0}, {200, 100}).AddComponent<TextLabel>();
  // Made after the button under the same parent, so it lies on top of it. It spans x 690 to 890
  // and covers the button from 690 to 740, which is where the click at 700 falls.
  GameObject& cover = Element("Cover", &canvas.transform(), {150, 0}, {200, 100});
  cover.AddComponent<Image>();
  GameObject& toggleObject = Element("Toggle", &canvas.transform(), {-300, 0}, {80, 40});
  auto& toggle = toggleObject.AddComponent<Toggle>();

  const UiLayout layout(scene(), 1280, 720);
  // The button spans x 540–740, y 310–410; the cover picture lies over its right part.
  EXPECT_EQ(layout.ControlAt(560, 360), &button) << "through its label, which takes no clicks";
  EXPECT_EQ(layout.ControlAt(700, 360), nullptr) << "the picture on top takes the click";
  EXPECT_EQ(layout.ControlAt(530, 360), nullptr) << "beside the button";
  EXPECT_EQ(layout.ControlAt(320, 360), &toggle);
  // The layout built above is asked again: whether a control can be used is looked up at the
  // click, not fixed when the layout is made.
  button.interactable = false;
  EXPECT_EQ(layout.ControlAt(560, 360), nullptr) << "a button that cannot be used";
  button.interactable = true;
  // Unlike `interactable`, being shown decides what gets laid out, so a new layout is built for
  // this check.
  buttonObject.SetActive(false);
  EXPECT_EQ(UiLayout(scene(), 1280, 720).ControlAt(560, 360), nullptr) << "a hidden button";
}

TEST(ReadableText, ALightLabelTurnsDarkOnALightFaceAndNowhereElse) {
  struct Case {
    const char* what;
    Color text;
    std::optional<Color> face;
    bool dark;
  };
  // Green's channels add up to 1 and blue's to 1.64, yet green must count as the light face and
  // blue not. A limit on the plain sum of the channels could not pass both cases.
  const Color white = Color::White(), blue{0.26f, 0.52f, 0.86f, 1}, green{0, 1, 0, 1}, gold{1, 0.85f, 0.2f, 1};
  for (const Case& c : {Case{"white on white", white, white, true}, Case{"white on green", white, green, true},
                        Case{"gold on white", gold, white, true}, Case{"white on blue", white, blue, false},
                        Case{"white on nothing", white, std::nullopt, false},
                        Case{"dark on white", Color{0.1f, 0.1f, 0.1f, 1}, white, false}}) {
    // A null face stands for text with nothing behind it, which must keep its colour.
    const Color shown = front::ReadableTextColour(c.text, c.face ? &*c.face : nullptr);
    if (c.dark) {
      // The exact dark colour is left open; the three channels together just have to stay below
      // 0.5. The alpha must be the label's own, so that a faded label stays faded.
      EXPECT_LT(shown.r + shown.g + shown.b, 0.5f) << c.what;
      EXPECT_EQ(shown.a, c.text.a) << c.what;
    } else {
      // Compared exactly: a label that needs no change must come back untouched, not merely close.
      EXPECT_TRUE(shown.r == c.text.r && shown.g == c.text.g && shown.b == c.text.b && shown.a == c.text.a) << c.what;
    }
  }
}

TEST_F(FrontRulesTest, TheCameraProjectsTheWorldTheWayItLooks) {
  GameObject& eye = scene().CreateObject("Eye");
  auto& camera = eye.AddComponent<Camera>();
  // This is the vertical angle. At 10 ahead the top edge is 10 up, while the side edge of the 16:9
  // picture is 10 * 16 / 9, about 17.8, out.
  camera.fieldOfView = 90;
  // The eye stands at a height of 2, so points at y = 2 lie on the middle row, 360, and y = 12 is
  // 10 above it.
  eye.transform().SetLocalPosition({0, 2, 0});
  struct Case {
    Quaternion look;
    Vector3 point;
    // No value means that the point is behind the camera and has no place in the picture.
    std::optional<Vector2> expected;
  };
  for (const Case& c : {
           // Straight ahead, and half the view's height above and to the right of it: with a
           // 90° view the edge is as far out as the point is ahead.
           Case{Quaternion::Identity(), {0, 2, 10}, Vector2{640, 360}},
           Case{Quaternion::Identity(), {0, 12, 10}, Vector2{640, 0}},
           Case{Quaternion::Identity(), {10 * 16.0f / 9.0f, 2, 10}, Vector2{1280, 360}},
           Case{Quaternion::Identity(), {0, 2, -10}, std::nullopt},
           // Turned to look along +X: what lies ahead now is at +X, and +Z is on the left.
           Case{Quaternion::Euler(0, 90, 0), {10, 2, 0}, Vector2{640, 360}},
           Case{Quaternion::Euler(0, 90, 0), {10, 2, 10 * 16.0f / 9.0f}, Vector2{0, 360}},
       }) {
    eye.transform().SetLocalRotation(c.look);
    const front::CameraView view(eye.transform(), camera, 1280, 720);
    const auto at = view.Project(c.point);
    // Must hold before either value is read: after it, skipping an empty `at` also skips an empty
    // `expected`.
    ASSERT_EQ(at.has_value(), c.expected.has_value());
    if (!at) continue;
    // Half a pixel of slack for the rounding in the rotation and the projection.
    EXPECT_NEAR(at->x, c.expected->x, 0.5f);
    EXPECT_NEAR(at->y, c.expected->y, 0.5f);
  }
}

SDL_Event KeyEvent(SDL_Keycode key, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  // Only the key's symbol is filled in, not its scancode, so these tests cover controls that go by
  // the symbol.
  e.key.keysym.sym = key;
  e.key.repeat = repeat;
  return e;
}

SDL_Event MouseEvent(bool down, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  // The position is in window points, as SDL reports it; Handle gets the number of pixels per
  // point separately.
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event TextEvent(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // The event holds its text in a fixed-size array; snprintf cuts longer text to fit and still
  // ends it with a null character.
  std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
  return e;
}

TEST_F(FrontRulesTest, KeysDriveTheAxesAndButtons) {
  const UiLayout layout(scene(), 1280, 720);
  // One object takes all the events, because it has to remember which keys are down. The steps
  // build on each other and cannot be reordered.
  front::PlayerControls controls;
  Input& input = device_.input();
  struct Step {
    SDL_Event event;
    float horizontal, vertical;
  };
  for (const Step& s : {
           // Arrows and letters drive the same axes. After the third step only D is held, giving
           // 1. Up and S together give 0, and letting go of Up leaves S at -1.
           Step{KeyEvent(SDLK_LEFT, true), -1, 0},
           Step{KeyEvent(SDLK_d, true), 0, 0},  // both sides held cancel out
           Step{KeyEvent(SDLK_LEFT, false), 1, 0},
           Step{KeyEvent(SDLK_UP, true), 1, 1},
           Step{KeyEvent(SDLK_s, true), 1, 0},
           Step{KeyEvent(SDLK_UP, false), 1, -1},
           Step{KeyEvent(SDLK_d, false), 0, -1},
           Step{KeyEvent(SDLK_s, false), 0, 0},
       }) {
    controls.Handle(s.event, layout, 1, input);
    EXPECT_EQ(input.GetAxis("Horizontal"), s.horizontal);
    EXPECT_EQ(input.GetAxis("Vertical"), s.vertical);
  }
  for (const auto& [key, button] : {std::pair{SDLK_SPACE, "Handbrake"}, std::pair{SDLK_r, "Fire3"}, std::pair{SDLK_ESCAPE, "Escape"}}) {
    controls.Handle(KeyEvent(key, true), layout, 1, input);
    EXPECT_TRUE(input.GetButtonDown(button)) << button;
    // Ends the frame in which the key went down: GetButtonDown must then turn false, while
    // GetButton stays true until the key is released.
    input.EndFrame();
    // The system sends further key-down events while a key is held, marked as repeats; these must
    // not count as new presses.
    controls.Handle(KeyEvent(key, true, true), layout, 1, input);
    EXPECT_FALSE(input.GetButtonDown(button)) << "a held key's repeats press " << button << " again";
    EXPECT_TRUE(input.GetButton(button));
    controls.Handle(KeyEvent(key, false), layout, 1, input);
    // Checked before EndFrame, since the release shows just for the frame in which it happened.
    EXPECT_TRUE(input.GetButtonUp(button));
    EXPECT_FALSE(input.GetButton(button));
    input.EndFrame();
  }
  controls.Handle(KeyEvent(SDLK_UP, true), layout, 1, input);
  // Up is still down and no key-up event follows, so without this call the axis would stay at 1.
  controls.ReleaseAll(input);
  EXPECT_EQ(input.GetAxis("Vertical"), 0) << "a window that loses the keyboard lets go of its keys";
}

TEST_F(FrontRulesTest, AClickPressesOnlyWhenReleasedOverTheSameControl) {
  GameObject& canvas = Element("Canvas", nullptr, {0, 0}, {1280, 720});
  auto& clicks = canvas.AddComponent<Clicks>();
  GameObject& a = Element("A", &canvas.transform(), {-200, 0}, {100, 100});
  auto& buttonA = a.AddComponent<Button>();
  GameObject& b = Element("B", &canvas.transform(), {200, 0}, {100, 100});
  auto& toggle = b.AddComponent<Toggle>();
  buttonA.onClick.push_back(UiBinding{&canvas, "Click", {}});
  const UiLayout layout(scene(), 1280, 720);
  front::PlayerControls controls;
  Input& input = device_.input();
  // Press and release have their own points, so a click can start on one control and end on
  // another. The button spans x 390 to 490 and the toggle 790 to 890, both y 310 to 410.
  const auto click = [&](int x0, int y0, int x1, int y1) {
    controls.Handle(MouseEvent(true, x0, y0), layout, 1, input);
    controls.Handle(MouseEvent(false, x1, y1), layout, 1, input);
  };
  click(440, 360, 440, 360);
  EXPECT_EQ(clicks.calls.size(), 1u) << "a click on the button";
  // Tried in both directions: a button or toggle that acted on the press, or on any release over
  // it, would fail one of the checks below.
  click(440, 360, 840, 360);
  click(840, 360, 440, 360);
  EXPECT_EQ(clicks.calls.size(), 1u) << "pressed on one control, let go on another";
  EXPECT_FALSE(toggle.isOn);
  click(840, 360, 840, 360);
  EXPECT_TRUE(toggle.isOn);
  // Half as many pixels as points: the mouse's position is doubled.
  click(420, 180, 420, 180);
  EXPECT_TRUE(toggle.isOn) << "a high-density window's point is not yet a pixel";
  // With two pixels per point, (420, 180) becomes (840, 360), the toggle's centre, and the click
  // switches it off again. With one, y = 180 lies above both controls.
  controls.Handle(MouseEvent(true, 420, 180), layout, 2, input);
  controls.Handle(MouseEvent(false, 420, 180), layout, 2, input);
  EXPECT_FALSE(toggle.isOn);
}

TEST_F(FrontRulesTest, TypingGoesIntoTheClickedFieldUntilEnterOrAClickElsewhere) {
  GameObject& canvas = Element("Canvas", nullptr, {0, 0}, {1280, 720});
  auto& record = canvas.AddComponent<Clicks>();
  GameObject& fieldObject = Element("Field", &canvas.transform(), {0, 0}, {400, 60});
  auto& field = fieldObject.AddComponent<InputField>();
  field.text = "Old";
  // The binding carries no argument of its own; the text that Edited receives is the one just
  // entered.
  field.onEndEdit.push_back(UiBinding{&canvas, "Edited", {}});
  const UiLayout layout(scene(), 1280, 720);
  front::PlayerControls controls;
  Input& input = device_.input();
  const auto feed = [&](const SDL_Event& e) { controls.Handle(e, layout, 1, input); };

  // The centre of the field, which spans x 440 to 840 and y 330 to 390. The press and the release
  // together start the edit.
  feed(MouseEvent(true, 640, 360));
  feed(MouseEvent(false, 640, 360));
  ASSERT_EQ(controls.editing().field, &field);
  EXPECT_EQ(controls.editing().text, "Old");
  // "Old" shrinks to "O", the typed text makes it "Oné", and the third Backspace leaves "On".
  // Dropping a single byte there would leave half a character.
  feed(KeyEvent(SDLK_BACKSPACE, true));
  feed(KeyEvent(SDLK_BACKSPACE, true));
  feed(TextEvent("né"));
  feed(KeyEvent(SDLK_BACKSPACE, true));  // takes both bytes of the é
  // While a field is being edited, an arrow key must not reach the axes, or typing would steer.
  feed(KeyEvent(SDLK_LEFT, true));
  EXPECT_EQ(input.GetAxis("Horizontal"), 0) << "keys typed into a field drive nothing";
  EXPECT_EQ(controls.editing().text, "On");
  EXPECT_EQ(field.text, "Old") << "the field changes only when the edit ends";
  feed(KeyEvent(SDLK_RETURN, true));
  // A null field is how the controls say that nothing is being edited; Enter must both store the
  // text and end the edit.
  EXPECT_EQ(controls.editing().field, nullptr);
  EXPECT_EQ(field.text, "On");
  EXPECT_EQ(record.lastText, "On");

  // A second edit ends with a click elsewhere; a third is dropped with Escape.
  feed(MouseEvent(true, 640, 360));
  feed(MouseEvent(false, 640, 360));
  // A new edit starts from the field's present text and adds at its end: "On" and "e" make "One".
  feed(TextEvent("e"));
  // The point lies outside the field and on no other control, so this click does nothing but end
  // the edit and store the text.
  feed(MouseEvent(true, 10, 10));
  feed(MouseEvent(false, 10, 10));
  EXPECT_EQ(field.text, "One");
  feed(MouseEvent(true, 640, 360));
  feed(MouseEvent(false, 640, 360));
  feed(TextEvent("xyz"));
  // The edit holds "Onexyz" at this point. Escape throws it away, so the field keeps "One".
  feed(KeyEvent(SDLK_ESCAPE, true));
  EXPECT_EQ(field.text, "One");
  EXPECT_FALSE(input.GetButton("Escape")) << "Escape while typing only drops the edit";
  // Two calls for three edits: Enter and the click elsewhere each report once, and the edit
  // dropped with Escape reports nothing.
  EXPECT_EQ(record.calls, (std::vector<std::string>{"Edited", "Edited"}));
}

}  // namespace
}  // namespace chicane
