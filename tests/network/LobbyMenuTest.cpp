// The lobby across Devices over one in-process room server: connecting, the room list,
// creating and joining rooms with their name clashes, the player slots, the track choice,
// the countdown and the start of the race on every device, the published player properties,
// departures, and the nickname field.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>

#include "LobbyMenuFixture.h"
#include "menus/GarageController.h"
#include "network/NickNameField.h"
#include "platform/Animator.h"
#include "platform/DeviceRandom.h"
#include "platform/Image.h"
#include "platform/InputField.h"
#include "platform/NetworkView.h"
#include "platform/RemoteCallNames.h"
#include "platform/TextLabel.h"

namespace chicane::test {
namespace {

// Full scene paths from the canvas down, in the form that Node, Part, Shown and Press take.
constexpr const char* kRoomList = "Canvas/RacesPanel/RoomList";
constexpr const char* kCreate = "Canvas/RacesPanel/Create";
constexpr const char* kStart = "Canvas/CarPanel/Start";
constexpr const char* kTimer = "Canvas/CarPanel/Timer";
constexpr const char* kTrack = "Canvas/CarPanel/Track";

// Slots count from 0, so Slot(0, "Text") gives "Canvas/CarPanel/Slot0/Text". The car panel has
// four, 0 to 3.
std::string Slot(int i, const char* part) { return "Canvas/CarPanel/Slot" + std::to_string(i) + "/" + part; }

// The two fallback texts differ, so a failed comparison tells a missing key from a value of
// another type.
std::string PropertyText(const RoomPlayer& p, const char* key) {
  const auto it = p.properties.find(key);
  return it == p.properties.end() ? "(absent)" : ValueOr<std::string>(it->second, "(not a text)");
}
// As for texts: -100 means the key is missing and -200 that it holds another type. No test expects
// either number, so both fail the comparison.
std::int32_t PropertyInt(const RoomPlayer& p, const char* key) {
  const auto it = p.properties.find(key);
  return it == p.properties.end() ? -100 : ValueOr<std::int32_t>(it->second, -200);
}

// A test name made from a case's title.
template <typename Case>
std::string TitleName(const ::testing::TestParamInfo<Case>& info) {
  // GoogleTest takes only letters, digits and underscores in a parameter's name, so "five rooms:
  // scroll bar" becomes "five_rooms__scroll_bar". Two titles of one suite must still differ after
  // this replacement, because duplicate names are rejected.
  std::string name = info.param.title;
  // The cast is needed because std::isalnum is undefined for a negative char.
  for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
}

// Cases print as their titles.
template <typename Case>
  requires requires(const Case& c) { c.title; }
// GoogleTest finds this overload by argument-dependent lookup when it prints a parameter. The
// constraint keeps the template off types of this namespace that have no title, such as
// ListedRoom.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.title;
}

// Counts the room creations that the service refused to this device.
struct CreateFailures : RoomListener {
  // Counts refusals alone, so a test can tell one attempt from a first attempt and its retries,
  // whatever name the player ends up with.
  int count = 0;
  void OnCreateRoomFailed(const Values& /*report*/) override { ++count; }
};

// Steps one device frame by frame from the start and keeps the sequence of status texts, so a line
// that is skipped, repeated later or out of order fails the comparison.
TEST_F(LobbyWorld, StatusLineFollowsTheConnectionUntilTheRoomListShows) {
  Device& d = AddPlayer("Alex");
  std::vector<std::string> lines;
  // Adds an entry only when the text differs from the last one, so the number of frames a message
  // stays up does not matter. A hidden line counts as a text of its own.
  auto note = [&] {
    const std::string line = Shown(d, "Canvas/Messages") ? Part<TextLabel>(d, "Canvas/Messages").text : "(hidden)";
    if (lines.empty() || lines.back() != line) lines.push_back(line);
  };
  Step();
  note();
  EXPECT_FALSE(Part<Button>(d, kCreate).interactable);
  EXPECT_FALSE(Shown(d, "Canvas/NickPanel"));
  EXPECT_FALSE(Shown(d, "Canvas/RacesPanel"));
  // Each pass steps before it notes, so the frame that brings up the races panel is still
  // recorded. The message line has to be gone by that same frame for "(hidden)" to be the last
  // entry. After 300 frames the loop gives up and the checks below fail.
  for (int i = 0; i < 300 && !Shown(d, "Canvas/RacesPanel"); ++i) {
    Step();
    note();
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"Connecting...", "Entering lobby...", "(hidden)"}));
  EXPECT_TRUE(Shown(d, "Canvas/RacesPanel"));
  EXPECT_TRUE(Part<Button>(d, kCreate).interactable);
  EXPECT_FALSE(Shown(d, "Canvas/CarPanel"));
  EXPECT_EQ(Rooms(d).NickName(), "Alex");
  EXPECT_EQ(Part<InputField>(d, "Canvas/NickPanel/Nickname").text, "Alex");
}

// The defaults make {"A"} an open room with its owner alone in it.
struct ListedRoom {
  std::string name;
  // Includes the owner, so 4 means an owner and three guests.
  int players = 1;
  bool open = true;
};
struct RoomListCase {
  const char* title;
  std::vector<ListedRoom> rooms;  // names in the server's listing order
  // The exact texts expected in the list, from top to bottom; closed rooms have none.
  std::vector<std::string> labels;
  // Whether the scroll bar is expected: from the fifth entry on.
  bool scroller;
};

class RoomListTest : public LobbyWorld, public ::testing::WithParamInterface<RoomListCase> {};

// Bare clients set up the rooms first, then a device enters the lobby and its list is compared
// with the case, both as shown and as the entries would join. At the end one room closes under the
// watcher's eyes.
TEST_P(RoomListTest, ListsTheOpenRoomsWithTheirCounts) {
  const RoomListCase& c = GetParam();
  // Keeps the owners in the order of the rooms, so the first room can be closed later by the
  // client that made it.
  std::vector<rooms::RoomClient*> owners;
  for (const ListedRoom& room : c.rooms) {
    rooms::RoomClient& owner = AddBareClient("owner of " + room.name);
    ASSERT_TRUE(owner.CreateRoom(room.name, {.maxPlayers = 4}));
    ASSERT_TRUE(StepUntil([&] { return owner.InRoom(); }));
    // Starts at 1 because the owner is already in. For {"Bo", 4} three guests join and the entry
    // reads 4 / 4.
    for (int p = 1; p < room.players; ++p) {
      rooms::RoomClient& guest = AddBareClient("guest");
      ASSERT_TRUE(guest.JoinRoom(room.name));
      ASSERT_TRUE(StepUntil([&] { return guest.InRoom(); }));
    }
    if (!room.open) {
      ASSERT_TRUE(owner.SetRoomOpen(false));
    }
    owners.push_back(&owner);
  }
  // The watcher comes last, so its first view of the lobby already has to cover rooms made before
  // it connected.
  Device& d = AddPlayer("Watcher");
  ASSERT_TRUE(ReachLobby(d));
  auto labels = [&] {
    std::vector<std::string> out;
    for (Transform* entry : Node(d, kRoomList).transform().children()) {
      // A destroyed entry can still hang under its parent, so it is skipped; otherwise entries of
      // an earlier report could be counted along with the new ones.
      if (!entry->gameObject().IsDestroyed()) out.push_back(entry->gameObject().GetComponentInChildren<TextLabel>()->text);
    }
    return out;
  };
  // Compares the whole list, order included, and waits because reports take some frames to arrive.
  // On a timeout the message prints what the list showed last.
  ASSERT_TRUE(StepUntil([&] { return labels() == c.labels; })) << testing::PrintToString(labels());
  EXPECT_EQ(Shown(d, "Canvas/RacesPanel/Scroller"), c.scroller);

  std::vector<std::string> joinerNames;
  // The label is trimmed but the entry must not be: "  Alex " is shown as "Alex", while joining
  // needs the name with its blanks.
  for (const Ref<RoomJoiner>& entry : Lobby(d).rooms) joinerNames.push_back(entry->RoomName);
  std::vector<std::string> openNames;
  for (const ListedRoom& room : c.rooms) {
    if (room.open) openNames.push_back(room.name);
  }
  EXPECT_EQ(joinerNames, openNames) << "entries carry the exact room names, blanks included";

  // The list follows every report: a room that closes leaves it, and the scroll bar follows
  // in the same frame as the entries.
  if (!owners.empty() && c.rooms.front().open) {
    // Runs only where the first room is open, so closing it must remove exactly one entry. The
    // empty case and the one that starts with a closed room skip this step.
    ASSERT_TRUE(owners.front()->SetRoomOpen(false));
    ASSERT_TRUE(StepUntil([&] { return labels().size() + 1 == c.labels.size(); }));
    // Read without another step after the wait, so the bar has to change together with the
    // entries. With five rooms 5 - 1 > 4 is false and the bar must go. An open first room means at
    // least one label, so the unsigned subtraction cannot wrap.
    EXPECT_EQ(Shown(d, "Canvas/RacesPanel/Scroller"), c.labels.size() - 1 > 4);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lobby, RoomListTest,
    ::testing::Values(
        RoomListCase{"none", {}, {}, false},
        RoomListCase{"trimmed name and counts", {{"  Alex ", 2}}, {"Alex   (  2  /  4  )  "}, false},
        RoomListCase{"closed room left out, full room kept",
                     {{"Alex", 1, false}, {"Bo", 4}, {"Cy", 3}},
                     {"Bo   (  4  /  4  )  ", "Cy   (  3  /  4  )  "},
                     false},
        RoomListCase{"four rooms: no scroll bar",
                     {{"A"}, {"B"}, {"C"}, {"D"}},
                     {"A   (  1  /  4  )  ", "B   (  1  /  4  )  ", "C   (  1  /  4  )  ", "D   (  1  /  4  )  "},
                     false},
        RoomListCase{"five rooms: scroll bar",
                     {{"A"}, {"B"}, {"C"}, {"D"}, {"E"}},
                     {"A   (  1  /  4  )  ", "B   (  1  /  4  )  ", "C   (  1  /  4  )  ", "D   (  1  /  4  )  ",
                      "E   (  1  /  4  )  "},
                     true}),
    TitleName<RoomListCase>);

// One press of the Create button: the name saved on the device, the names already in use, and the
// room and number of refusals that must come of it.
struct CreateCase {
  const char* title;
  std::string savedName;
  std::vector<std::string> taken;  // rooms that exist before the player creates one
  std::string room;                // the room created; empty: none
  int failures;                    // creations refused to the player
};

class CreateRoomTest : public LobbyWorld, public ::testing::WithParamInterface<CreateCase> {};

// The suffixes that the Device's random source draws, in order, for the seed of these cases.
std::string Suffix(int n) {
  // Each call starts a new source with the seed the tests give their device, draws n times and
  // keeps the last number. Suffix(1) and Suffix(2) are thus the first and second draws of one
  // sequence. This matches the device only as long as it draws nothing else from that source
  // before its first suffix.
  DeviceRandom random(7);
  std::int32_t drawn = 0;
  for (int i = 0; i < n; ++i) drawn = random.Range(2, 99);
  return "-" + std::to_string(drawn);
}

// Runs each case from the saved name to the finished room, with the refusals counted on the side.
// The room, the nickname and the countdown are read after a fixed two seconds, by which time all
// retries must be through.
TEST_P(CreateRoomTest, CreatesTheRoomNamedAfterThePlayerRetryingTakenNames) {
  const CreateCase& c = GetParam();
  // Each taken name gets an owner of its own, and the wait makes sure the room exists before the
  // player asks for the same name.
  for (const std::string& name : c.taken) {
    rooms::RoomClient& owner = AddBareClient("owner");
    ASSERT_TRUE(owner.CreateRoom(name, {}));
    ASSERT_TRUE(StepUntil([&] { return owner.InRoom(); }));
  }
  // The last argument is the seed 7 that Suffix uses; a different one here would make the expected
  // names wrong.
  Device& d = AddPlayer(c.savedName, 0, "", 7);
  CreateFailures failures;
  Rooms(d).AddListener(&failures);
  ASSERT_TRUE(ReachLobby(d));
  Press(d, kCreate);
  // activeSelf reads the arrow's own flag, which holds whether or not the panel around it is shown
  // yet.
  EXPECT_TRUE(Node(d, "Canvas/CarPanel/TrackPrevious").activeSelf());
  EXPECT_TRUE(Node(d, "Canvas/CarPanel/TrackNext").activeSelf());
  RunFor(2);
  Rooms(d).RemoveListener(&failures);

  EXPECT_EQ(failures.count, c.failures);
  if (c.room.empty()) {
    EXPECT_FALSE(Rooms(d).InRoom());
    EXPECT_TRUE(Shown(d, "Canvas/RacesPanel"));
    return;
  }
  ASSERT_TRUE(Rooms(d).InRoom());
  // For a taken name this is the suffixed one, not the saved one, and the nickname below has to
  // have followed it.
  EXPECT_EQ(Rooms(d).CurrentRoom()->name, c.room);
  EXPECT_EQ(Rooms(d).CurrentRoom()->maxPlayers, 4);
  EXPECT_EQ(Rooms(d).NickName(), c.room) << "the player is named like the room";
  EXPECT_TRUE(Shown(d, kStart));
  EXPECT_TRUE(Shown(d, "Canvas/CarPanel"));
  EXPECT_FALSE(Shown(d, "Canvas/RacesPanel"));
  // 60 s less the two seconds run above. The 0.1 s allows for the frames that pass between the
  // press and the room, retries included.
  EXPECT_NEAR(Lobby(d).time, 58, 0.1) << "the master's countdown started at 60 s on creation";
}

const std::string kLongest(64, 'A');  // as long as the service carries a name

// In "taken twice" the second suffix goes onto the name that already has the first, not onto the
// saved one. In the last case the letters make way: a three-character suffix leaves 64 - 3 = 61 of
// them, so the result is 64 characters again and keeps its suffix whole.
INSTANTIATE_TEST_SUITE_P(
    Lobby, CreateRoomTest,
    ::testing::Values(CreateCase{"free", "Alex", {}, "Alex", 0},
                      CreateCase{"nothing saved", "", {}, "Player", 0},
                      CreateCase{"taken", "Alex", {"Alex"}, "Alex" + Suffix(1), 1},
                      CreateCase{"taken twice", "Alex", {"Alex", "Alex" + Suffix(1)}, "Alex" + Suffix(1) + Suffix(2), 2},
                      CreateCase{"taken and as long as a name can be", kLongest, {kLongest},
                                 kLongest.substr(0, 64 - Suffix(1).size()) + Suffix(1), 1}),
    TitleName<CreateCase>);

class NamedRoomTest : public LobbyWorld {};

// A room asked for by its name from outside the lobby (the race command's --room) is not the
// lobby's to rename: a taken name leaves the player's name alone and makes no room.
TEST_F(NamedRoomTest, ATakenNameAskedForElsewhereIsNotRetriedUnderTheNickname) {
  rooms::RoomClient& owner = AddBareClient("owner");
  ASSERT_TRUE(owner.CreateRoom("Alex", {}));
  ASSERT_TRUE(StepUntil([&] { return owner.InRoom(); }));
  // Seeded with 7 so that the name at the end can be worked out with Suffix.
  Device& d = AddPlayer("Alex", 0, "", 7);
  CreateFailures failures;
  Rooms(d).AddListener(&failures);
  ASSERT_TRUE(ReachLobby(d));
  // Goes straight to the room client, past the Create button, so the lobby hears of a refusal it
  // did not ask for.
  ASSERT_TRUE(Rooms(d).CreateRoom("Alex", {}));
  // Nothing is expected to happen, so there is no condition to wait for; the same two seconds are
  // enough for a retry in the tests above.
  RunFor(2);
  EXPECT_EQ(failures.count, 1);
  EXPECT_FALSE(Rooms(d).InRoom());
  EXPECT_EQ(Rooms(d).NickName(), "Alex");

  // The lobby's own button, refused the same name, renames and retries as ever.
  Press(d, kCreate);
  RunFor(2);
  Rooms(d).RemoveListener(&failures);
  // The total of both parts: one refusal for the direct request and one for the button's first
  // try. The retry with a suffix succeeds.
  EXPECT_EQ(failures.count, 2);
  ASSERT_TRUE(Rooms(d).InRoom());
  // The first draw, not the second, which shows that the earlier refusal used up no random number.
  EXPECT_EQ(Rooms(d).CurrentRoom()->name, "Alex" + Suffix(1));
}

class CrowdedServer : public LobbyWorld {
 protected:
  // With one room allowed, "Other" fills the server, and the player's creation is refused although
  // the name "Alex" is free.
  CrowdedServer() : LobbyWorld({.maxRooms = 1}) {}
};

TEST_F(CrowdedServer, AnyOtherCreationFailureChangesNothing) {
  rooms::RoomClient& owner = AddBareClient("owner");
  ASSERT_TRUE(owner.CreateRoom("Other", {}));
  ASSERT_TRUE(StepUntil([&] { return owner.InRoom(); }));
  Device& d = AddPlayer("Alex");
  CreateFailures failures;
  Rooms(d).AddListener(&failures);
  ASSERT_TRUE(ReachLobby(d));
  Press(d, kCreate);
  RunFor(2);
  Rooms(d).RemoveListener(&failures);
  // Exactly one refusal means that the lobby did not try again; a new name would not help against
  // a full server.
  EXPECT_EQ(failures.count, 1);
  EXPECT_FALSE(Rooms(d).InRoom());
  EXPECT_EQ(Rooms(d).NickName(), "Alex");
  EXPECT_TRUE(Shown(d, "Canvas/RacesPanel"));
  EXPECT_FALSE(Shown(d, kStart));
}

// The lists run in parallel: index i is the i-th player to enter, and also the slot that player
// fills.
struct JoinCase {
  const char* title;
  std::vector<std::string> savedNames;  // the creator first, then the joiners in order
  // The car each player has selected, which decides the picture in the slot: 2 shows "Lobby/Car2".
  std::vector<std::int32_t> cars;
  std::vector<std::string> nicknames;   // after entering
  std::vector<std::string> slotTexts;
};

class JoinTest : public LobbyWorld, public ::testing::WithParamInterface<JoinCase> {};

// Brings the players in one at a time, then looks at the room from every device. Each viewer must
// see the same names and cars, but arrows only at its own slot.
TEST_P(JoinTest, JoinersResolveNameClashesAndEverySlotShowsItsPlayer) {
  const JoinCase& c = GetParam();
  std::vector<Device*> ds;
  for (std::size_t i = 0; i < c.savedNames.size(); ++i) {
    ds.push_back(&AddPlayer(c.savedNames[i], c.cars[i]));
  }
  ASSERT_TRUE(CreateThroughLobby(*ds[0]));
  // Read back from the room, because the lobby may not use the saved name as it stands: " Alex "
  // enters as "Alex".
  const std::string room = Rooms(*ds[0]).CurrentRoom()->name;
  // Each join is finished before the next begins, so the clashes resolve in a fixed order. The
  // third Alex meets "Alex", then "Alex-2", and ends as "Alex-2-2".
  for (std::size_t i = 1; i < ds.size(); ++i) {
    ASSERT_TRUE(JoinThroughList(*ds[i], room)) << c.savedNames[i];
    EXPECT_FALSE(Shown(*ds[i], "Canvas/RacesPanel"));
    EXPECT_FALSE(Shown(*ds[i], "Canvas/CarPanel/TrackNext")) << "the track arrows stay with the creator";
    EXPECT_FALSE(Shown(*ds[i], kStart)) << "only the master sees the start button";
  }
  ASSERT_TRUE(Settle(ds.size()));
  RunFor(0.2);

  for (std::size_t i = 0; i < ds.size(); ++i) EXPECT_EQ(Rooms(*ds[i]).NickName(), c.nicknames[i]);
  for (std::size_t viewer = 0; viewer < ds.size(); ++viewer) {
    Device& d = *ds[viewer];
    SCOPED_TRACE("as seen by player " + std::to_string(viewer));
    // Goes through all four slots, not just the filled ones, so an empty slot has to show no text
    // and the "noCar" picture.
    for (int slot = 0; slot < 4; ++slot) {
      const bool filled = slot < static_cast<int>(ds.size());
      EXPECT_EQ(Part<TextLabel>(d, Slot(slot, "Text")).text, filled ? c.slotTexts[slot] : "");
      EXPECT_EQ(Part<Image>(d, Slot(slot, "Image")).sprite.name,
                filled ? "Lobby/Car" + std::to_string(c.cars[slot]) : "noCar");
      // Holds because the players entered in the order of the list, which makes a viewer's index
      // its slot.
      const bool own = slot == static_cast<int>(viewer);
      EXPECT_EQ(Shown(d, Slot(slot, "arrow-left")), own);
      EXPECT_EQ(Shown(d, Slot(slot, "arrow-right")), own);
    }
  }
}

// The long names show what gives way to a suffix. The second player gets 62 letters and "-2", 64
// characters in all. Cutting the end of that name to add another "-2" would only produce the same
// taken name, so the third player loses two more letters instead: 60 and "-2-2".
INSTANTIATE_TEST_SUITE_P(
    Lobby, JoinTest,
    ::testing::Values(JoinCase{"distinct", {"Alex", "Bo"}, {2, 0}, {"Alex", "Bo"}, {"Alex", "Bo"}},
                      JoinCase{"one clash", {"Alex", "Alex"}, {1, 1}, {"Alex", "Alex-2"}, {"Alex", "Alex-2"}},
                      JoinCase{"two clashes",
                               {"Alex", "Alex", "Alex"},
                               {3, 2, 1},
                               {"Alex", "Alex-2", "Alex-2-2"},
                               {"Alex", "Alex-2", "Alex-2-2"}},
                      JoinCase{"blanks at the ends do not count", {" Alex ", "Alex"}, {0, 3}, {"Alex", "Alex-2"},
                               {"Alex", "Alex-2"}},
                      JoinCase{"names compare exactly", {"alex", "Alex"}, {0, 3}, {"alex", "Alex"}, {"alex", "Alex"}},
                      JoinCase{"the suffix of a long name survives", {std::string(64, 'A'), std::string(64, 'A')},
                               {0, 1}, {std::string(64, 'A'), std::string(62, 'A') + "-2"},
                               {std::string(64, 'A'), std::string(62, 'A') + "-2"}},
                      JoinCase{"a third long name gets a suffix of its own",
                               {std::string(64, 'A'), std::string(64, 'A'), std::string(64, 'A')},
                               {0, 1, 2},
                               {std::string(64, 'A'), std::string(62, 'A') + "-2", std::string(60, 'A') + "-2-2"},
                               {std::string(64, 'A'), std::string(62, 'A') + "-2", std::string(60, 'A') + "-2-2"}},
                      JoinCase{"a newline is a blank", {"Al\nex", "Bo"}, {0, 1}, {"Al ex", "Bo"}, {"Al ex", "Bo"}}),
    TitleName<JoinCase>);

// Follows the start button as the room goes from one player to two and back to one, with the
// animator's enabled flag as the sign that it pulses.
TEST_F(LobbyWorld, StartButtonIsStillAloneAndPulsesOnceTwoAreIn) {
  Device& a = AddPlayer("Alex");
  Device& b = AddPlayer("Bo");
  ASSERT_TRUE(CreateThroughLobby(a));
  ASSERT_TRUE(Settle(1));
  RunFor(0.2);
  // Sets a size other than one by hand, so that the last check can tell a reset scale from one
  // that was never touched.
  Node(a, kStart).transform().SetLocalScale({1.3f, 1.3f, 1});  // mid-pulse
  auto look = [&] {
    return std::pair{Part<Image>(a, kStart).color, Part<Animator>(a, kStart).enabled()};
  };
  ASSERT_TRUE(JoinThroughList(b, "Alex"));
  ASSERT_TRUE(StepUntil([&] { return look().second; }));
  EXPECT_EQ(look().first, (Color{0, 1, 0, 1}));

  // Takes Bo out of the room, which leaves the master alone again.
  Lobby(b).ResetToMenu();
  ASSERT_TRUE(StepUntil([&] { return !look().second; }));
  EXPECT_EQ(look().first, Color::White());
  // Switching an animator off leaves its object at the size it had at that moment, so the scale
  // has to be put back separately.
  EXPECT_EQ(Node(a, kStart).transform().localScale(), Vector3::One());
}

// The creator's presses must reach the other device, a later arrival must be given the current
// track, and calls with a bad index or from the wrong player must leave all three devices alone.
TEST_F(LobbyWorld, CreatorStepsTheTrackForTheWholeRoomWrappingAtBothEnds) {
  Device& a = AddPlayer("Alex");
  Device& b = AddPlayer("Bo");
  ASSERT_TRUE(CreateThroughLobby(a));
  ASSERT_TRUE(JoinThroughList(b, "Alex"));
  ASSERT_TRUE(Settle(2));

  // This local name hides the fixture's Press, hence the qualified LobbyWorld::Press in the loop.
  struct Press {
    const char* button;
    std::int32_t track;
  };
  // There is one texture for each track, so the highest index is the count less one.
  const auto last = static_cast<std::int32_t>(Lobby(a).trackTextures.size()) - 1;
  // Keeps the last track distinct from 0, 1 and 2, which the steps below also use.
  ASSERT_GE(last, 3);
  const Press presses[] = {
      {"Canvas/CarPanel/TrackPrevious", last},  // from the first track to the last
      {"Canvas/CarPanel/TrackNext", 0},      // from the last back to the first
      {"Canvas/CarPanel/TrackNext", 1},
      {"Canvas/CarPanel/TrackNext", 2},
      {"Canvas/CarPanel/TrackPrevious", 1},
  };
  for (const Press& p : presses) {
    LobbyWorld::Press(a, p.button);
    // Waits on the joiner, not on the creator, so each step has to travel through the room before
    // it counts.
    ASSERT_TRUE(StepUntil([&] { return Lobby(b).trackIndex == p.track; })) << p.button << " to " << p.track;
    for (Device* d : {&a, &b}) {
      EXPECT_EQ(Lobby(*d).trackIndex, p.track);
      EXPECT_EQ(Part<Image>(*d, kTrack).sprite.name, "Lobby/Track" + std::to_string(p.track));
    }
  }

  Device& c = AddPlayer("Cy");
  ASSERT_TRUE(JoinThroughList(c, "Alex"));
  // The presses ended on 1 while the lobby starts at 0, so this value can only have come from the
  // room.
  ASSERT_TRUE(StepUntil([&] { return Lobby(c).trackIndex == 1; })) << "a newcomer is shown the room's track";
  EXPECT_EQ(Part<Image>(c, kTrack).sprite.name, "Lobby/Track1");

  // A track index that names no track is not taken, not even from the master; nor is any
  // track from another player, whose arrows these are not.
  for (std::int32_t bad : {last + 1, -1, 1000}) {
    ASSERT_TRUE(Lobby(a).GetComponent<NetworkView>()->Rpc(remote::UpdateTrack, TargetGroup::All, {bad}));
  }
  // Track 2 exists, so here it is the sender, not the index, that makes the call void.
  ASSERT_TRUE(Lobby(b).GetComponent<NetworkView>()->Rpc(remote::UpdateTrack, TargetGroup::All, {std::int32_t{2}}));
  // Gives the calls time to arrive. There is no change to wait for, since the track has to stay at
  // 1.
  RunFor(0.5);
  for (Device* d : {&a, &b, &c}) {
    EXPECT_EQ(Lobby(*d).trackIndex, 1);
    EXPECT_EQ(Part<Image>(*d, kTrack).sprite.name, "Lobby/Track1");
  }
}

// Lets the full 60 s run for a player alone, with no press of the start button, and checks the
// timer half way, the scene loaded, and the room as an outsider sees it.
TEST_F(LobbyWorld, MasterAloneStartsTheRaceWhenItsCountdownEnds) {
  // Stays outside the room, because the room list is read from the lobby.
  rooms::RoomClient& watcher = AddBareClient("watcher");
  Device& a = AddPlayer("Alex");
  ASSERT_TRUE(CreateThroughLobby(a));
  RunFor(30);
  EXPECT_EQ(a.sceneName(), "Menu");
  EXPECT_TRUE(Shown(a, kTimer));
  EXPECT_EQ(Part<TextLabel>(a, kTimer).text, LobbyMenu::CountdownText(Lobby(a).time));
  // About half a minute of countdown is left, so the wait is given a limit of its own.
  ASSERT_TRUE(StepUntil([&] { return a.sceneName() != "Menu"; }, 3100));
  EXPECT_EQ(a.sceneName(), "RaceN0");
  // The clock also covers connecting and creating the room before the countdown starts, which the
  // 1.5 s of slack allows for.
  EXPECT_NEAR(now, 60, 1.5);
  const auto& events = a.analytics().Events();
  // Counted, not just searched for, so that a second load of the scene would show.
  EXPECT_EQ(std::count(events.begin(), events.end(), "RaceN0_loaded"), 1);
  // A closed room stays in the service's own list, marked as not open; the lobby is what leaves it
  // out. The test for an empty list comes first because front() needs an element.
  ASSERT_TRUE(StepUntil([&] { return !watcher.RoomList().empty() && !watcher.RoomList().front().open; }));
  EXPECT_TRUE(Rooms(a).InRoom()) << "the race runs in the same room";
}

// Three players wait with the master alone counting, then the fourth fills the room. From there
// each device is followed frame by frame up to its race scene.
TEST_F(LobbyWorld, FourthPlayerCutsEveryCountdownToFourSecondsAndAllLoadTheTrack) {
  std::vector<Device*> ds;
  for (const char* name : {"Alex", "Bo", "Cy", "Di"}) ds.push_back(&AddPlayer(name));
  ASSERT_TRUE(CreateThroughLobby(*ds[0]));
  // Two steps from track 0 choose track 2, so the scene expected on all devices is "RaceN2".
  LobbyWorld::Press(*ds[0], "Canvas/CarPanel/TrackNext");
  LobbyWorld::Press(*ds[0], "Canvas/CarPanel/TrackNext");
  // Stops before the fourth player, so the joiners' idle countdown can be checked while the room
  // still has a place.
  for (int i = 1; i < 3; ++i) ASSERT_TRUE(JoinThroughList(*ds[i], "Alex"));
  ASSERT_TRUE(Settle(3));
  EXPECT_EQ(Lobby(*ds[1]).time, 0) << "only the master counts down before the room is full";
  EXPECT_FALSE(Shown(*ds[1], kTimer));

  ASSERT_TRUE(JoinThroughList(*ds[3], "Alex"));
  ASSERT_TRUE(Settle(4));
  ASSERT_TRUE(StepUntil([&] {
    // The lower bound matters: a joiner's time is 0 before its countdown starts and would
    // otherwise pass as already cut.
    return std::all_of(ds.begin(), ds.end(), [](Device* d) { return Lobby(*d).time > 0 && Lobby(*d).time <= 4; });
  })) << "the full room cuts every countdown to 4 s";
  std::vector<std::vector<std::string>> shown(ds.size());
  std::vector<std::optional<std::string>> loaded(ds.size());
  auto watch = [&] {
    bool all = true;
    for (std::size_t i = 0; i < ds.size(); ++i) {
      Device& d = *ds[i];
      // Once a device has left the menu its lobby is no longer read; only the scene is noted.
      if (d.sceneName() != "Menu") {
        loaded[i] = d.sceneName();
        continue;
      }
      all = false;
      EXPECT_LE(Lobby(d).time, 4);
      const std::string text = Part<TextLabel>(d, kTimer).text;
      // Keeps each text once, as it changes. Fractions are dropped, so 3.98 s reads "03" and "04"
      // is not among the expected texts; below one second the timer reads "GO".
      if (shown[i].empty() || shown[i].back() != text) shown[i].push_back(text);
    }
    return all;
  };
  // Looks before it steps, so the first frame after the cut is recorded too, and stops as soon as
  // all devices have loaded.
  for (int frame = 0; frame < 400 && !watch(); ++frame) Step();
  for (std::size_t i = 0; i < ds.size(); ++i) {
    SCOPED_TRACE("player " + std::to_string(i));
    EXPECT_EQ(shown[i], (std::vector<std::string>{"03", "02", "01", "GO"}));
    EXPECT_EQ(loaded[i], "RaceN2");
    const auto& events = ds[i]->analytics().Events();
    // All four countdowns end at about the same time, yet each device may load the scene only
    // once.
    EXPECT_EQ(std::count(events.begin(), events.end(), "RaceN2_loaded"), 1);
  }
}

struct StartCase {
  const char* title;
  bool masterPresses;  // else a joiner's countdown runs out first
};

class StartTest : public LobbyWorld, public ::testing::WithParamInterface<StartCase> {};

// Starts the race in two ways, by the master's button or by a joiner's countdown, and expects the
// same outcome: one track on all three devices and a closed room.
TEST_P(StartTest, EveryDeviceLoadsTheRaceAndTheRoomCloses) {
  rooms::RoomClient& watcher = AddBareClient("watcher");
  Device& a = AddPlayer("Alex");
  Device& b = AddPlayer("Bo");
  Device& c = AddPlayer("Cy");
  ASSERT_TRUE(CreateThroughLobby(a));
  LobbyWorld::Press(a, "Canvas/CarPanel/TrackPrevious");
  ASSERT_TRUE(JoinThroughList(b, "Alex"));
  ASSERT_TRUE(JoinThroughList(c, "Alex"));
  ASSERT_TRUE(Settle(3));
  // The last track, one step back from the first.
  const std::string last = "RaceN" + std::to_string(Lobby(a).trackTextures.size() - 1);
  if (GetParam().masterPresses) {
    LobbyWorld::Press(a, kStart);
    EXPECT_TRUE(Shown(a, "Canvas/Loading"));
  } else {
    // A joiner's time stays at 0 while the room is not full, so setting it by hand makes this
    // device's countdown the first to end.
    Lobby(b).time = 0.1f;
  }
  ASSERT_TRUE(StepUntil([&] {
    return a.sceneName() != "Menu" && b.sceneName() != "Menu" && c.sceneName() != "Menu";
  }));
  for (Device* d : {&a, &b, &c}) EXPECT_EQ(d->sceneName(), last);
  // The watcher is not in the room, so this shows that the closing has reached the server and its
  // list.
  ASSERT_TRUE(StepUntil([&] { return watcher.RoomList().size() == 1 && !watcher.RoomList().front().open; }))
      << "the room is closed for the race";
  // Leaves time for further load calls from the other devices, which must not change the scene.
  RunFor(1);
  for (Device* d : {&a, &b, &c}) EXPECT_EQ(d->sceneName(), last) << "later calls to load change nothing";
}

INSTANTIATE_TEST_SUITE_P(Lobby, StartTest,
                         ::testing::Values(StartCase{"MasterPressesStart", true},
                                           StartCase{"JoinersCountdownEndsFirst", false}),
                         TitleName<StartCase>);

// Four devices with different saved states enter one room. What each saved is compared with what
// the others see, first as pictures in the lobby, then as player properties once the race scene
// has loaded.
TEST_F(LobbyWorld, RaceSceneFindsTheFourPropertiesAndThePaintOfEveryPlayer) {
  // The fields named saved, and bought, are what a device starts with; the rest is what the room
  // must show for it.
  struct Player {
    std::string savedName;
    std::int32_t savedCar;
    bool bought;
    std::string savedTuning;
    std::optional<CarPaint> savedPaint;  // of the saved car
    std::string nickname;
    std::int32_t car;
    std::string tuning;
    CarPaint paint;
  };
  const Player table[] = {
      {"Alex", 2, true, "120034009", CarPaint{3, 5}, "Alex", 2, "120034009", {3, 5}},
      {"", 0, false, "", std::nullopt, "Player", 0, "000000000", {0, 0}},  // nothing saved
      {"Cy", 3, true, "000000001", CarPaint{9, 8}, "Cy", 3, "000000001", {9, 8}},
      // A car still for sale: the starter car races instead, in its own paint, and becomes the
      // selection.
      {"Dee", 1, false, "000000001", CarPaint{4, 4}, "Dee", 0, "000000000", {0, 0}},
  };
  std::vector<Device*> ds;
  for (const Player& p : table) {
    Device& d = AddPlayer(p.savedName, p.savedCar, p.savedTuning);
    // Without its "Open" key a car counts as still for sale. Dee saved car 1 and so races car 0,
    // with that car's tuning and paint.
    if (!p.bought) d.prefs().DeleteKey("Car" + std::to_string(p.savedCar) + "Open");
    // Stored for the car that will race, not the saved one, and made unreadable on purpose: the
    // failed decryption leaves an event that the end of the test looks for.
    d.prefs().SetString("InstalledParts2" + std::to_string(p.car), "no cipher text");
    if (p.savedPaint) {
      // Stored under the saved car's number. Dee's {4, 4} belongs to car 1 and must not turn up on
      // car 0, which keeps {0, 0}.
      d.prefs().SetInt("CarColor" + std::to_string(p.savedCar), p.savedPaint->body);
      d.prefs().SetInt("RimColor" + std::to_string(p.savedCar), p.savedPaint->rims);
    }
    ds.push_back(&d);
  }
  ASSERT_TRUE(CreateThroughLobby(*ds[0]));
  for (std::size_t i = 1; i < ds.size(); ++i) ASSERT_TRUE(JoinThroughList(*ds[i], "Alex"));
  ASSERT_TRUE(Settle(ds.size()));
  // The pictures are checked before the start is pressed, since the lobby is gone once the race
  // scene loads.
  for (std::size_t viewer = 0; viewer < ds.size(); ++viewer) {
    SCOPED_TRACE("the room as seen by player " + std::to_string(viewer));
    for (std::size_t slot = 0; slot < std::size(table); ++slot) {
      const Sprite& picture = Part<Image>(*ds[viewer], Slot(static_cast<int>(slot), "Image")).sprite;
      EXPECT_EQ(picture.name, "Lobby/Car" + std::to_string(table[slot].car));
      EXPECT_EQ(picture.paint, table[slot].paint) << "slot " << slot;
    }
  }
  LobbyWorld::Press(*ds[0], kStart);
  ASSERT_TRUE(StepUntil([&] {
    return std::all_of(ds.begin(), ds.end(), [](Device* d) { return d->sceneName() == "RaceN0"; });
  }));

  for (std::size_t viewer = 0; viewer < ds.size(); ++viewer) {
    SCOPED_TRACE("as seen by player " + std::to_string(viewer));
    const auto list = Rooms(*ds[viewer]).PlayerList();
    ASSERT_EQ(list.size(), std::size(table));
    for (std::size_t i = 0; i < list.size(); ++i) {
      const RoomPlayer& p = list[i];
      EXPECT_EQ(p.nickname, table[i].nickname);
      // The master also carries the room's laps, 0 when the track's own count is raced.
      EXPECT_EQ(p.properties.size(), i == 0 ? 7u : 6u) << "spawn, car, tuning, avatar and the paint only";
      if (i == 0) {
        EXPECT_EQ(PropertyInt(p, "laps"), 0);
      }
      // Spawn places follow the order of entry, from 0.
      EXPECT_EQ(PropertyInt(p, "spawn"), static_cast<std::int32_t>(i));
      EXPECT_EQ(PropertyInt(p, "car"), table[i].car);
      EXPECT_EQ(PropertyText(p, "tuning"), table[i].tuning);
      // The property must be there although it is empty; a missing one would read "(absent)".
      EXPECT_EQ(PropertyText(p, "avatar"), "");
      EXPECT_EQ(PropertyInt(p, "carColor"), table[i].paint.body);
      EXPECT_EQ(PropertyInt(p, "rimColor"), table[i].paint.rims);
    }
  }
  // The substitution is also written back to the device: Dee started with car 1 and must now have
  // 0 saved.
  for (std::size_t i = 0; i < ds.size(); ++i) EXPECT_EQ(ds[i]->prefs().GetInt("SelectedCarIndex"), table[i].car);
  for (Device* d : ds) {
    const auto& events = d->analytics().Events();
    EXPECT_NE(std::find(events.begin(), events.end(), "installedPartsStr2Decrypt failed"), events.end())
        << "the tuning bonus is read, and repaired, before the properties go out";
  }
}

// Who leaves and who is master afterwards, both as indices into the original three players.
struct LeaveCase {
  const char* title;
  std::size_t leaver;
  std::size_t master;  // index among all players of the master afterwards
};

class LeaveTest : public LobbyWorld, public ::testing::WithParamInterface<LeaveCase> {};

// One of three players leaves through the button. The leaver must be back in a new lobby, and the
// others must close the gap without taking over one another's car or tuning.
TEST_P(LeaveTest, RemainingPlayersHoldTheFirstSlotsWithTheirOwnCars) {
  const LeaveCase& c = GetParam();
  struct Player {
    std::string savedName;
    std::int32_t car;
    std::string tuning;
  };
  // Car and tuning differ for each player, so data left behind in the wrong slot cannot go
  // unnoticed.
  const Player setups[] = {{"Alex", 1, "100000000"}, {"Bo", 2, "020000000"}, {"Cy", 3, "003000000"}};
  std::vector<Device*> ds;
  for (const Player& s : setups) ds.push_back(&AddPlayer(s.savedName, s.car, s.tuning));
  ASSERT_TRUE(CreateThroughLobby(*ds[0]));
  for (std::size_t i = 1; i < ds.size(); ++i) ASSERT_TRUE(JoinThroughList(*ds[i], "Alex"));
  ASSERT_TRUE(Settle(3));
  // Brings the first master's countdown down to about 50 s, clearly apart from the 60 s of a new
  // one.
  RunFor(10);

  Device& leaver = *ds[c.leaver];
  Device& master = *ds[c.master];
  // Refers to the lobby as it is before leaving; the reference turns false when that object is
  // destroyed.
  const Ref<LobbyMenu> before(&Lobby(leaver));
  // Read from the player who will be master afterwards. It is a running time if that player is
  // master already, and 0 if not.
  const float masterTime = Lobby(master).time;
  const double leftAt = now;
  LobbyWorld::Press(leaver, "Canvas/CarPanel/Leave");
  ASSERT_TRUE(StepUntil([&] { return !Rooms(leaver).InRoom() && Shown(leaver, "Canvas/RacesPanel"); }));
  EXPECT_EQ(leaver.sceneName(), "Menu");
  EXPECT_FALSE(before) << "the lobby starts anew";
  ASSERT_TRUE(Settle(2));
  RunFor(0.5);

  // Keeps the order of entry, so a position in this list is the slot expected now. When player 1
  // leaves it holds 0 and 2, and Cy moves from slot 2 to slot 1.
  std::vector<std::size_t> remaining;
  for (std::size_t i = 0; i < ds.size(); ++i) {
    if (i != c.leaver) remaining.push_back(i);
  }
  EXPECT_TRUE(Rooms(master).IsMasterClient());
  EXPECT_TRUE(Shown(master, kStart));
  const auto since = static_cast<float>(now - leftAt);
  if (c.master == 0) {
    EXPECT_NEAR(Lobby(master).time, masterTime - since, 0.05f) << "the master's countdown runs on";
  } else {
    EXPECT_EQ(masterTime, 0) << "a player who is not master counts nothing down";
    // The new countdown starts some frames after the press, so it has lost less than the whole
    // time since then: after 0.6 s it must lie between 59.4 and 60.
    EXPECT_GT(Lobby(master).time, 60 - since) << "a new master starts its countdown at 60 s";
    EXPECT_LT(Lobby(master).time, 60);
  }
  for (std::size_t viewer : remaining) {
    SCOPED_TRACE("as seen by player " + std::to_string(viewer));
    const auto list = Rooms(*ds[viewer]).PlayerList();
    ASSERT_EQ(list.size(), remaining.size());
    for (std::size_t slot = 0; slot < list.size(); ++slot) {
      const Player& s = setups[remaining[slot]];
      EXPECT_EQ(list[slot].nickname, s.savedName);
      EXPECT_EQ(PropertyInt(list[slot], "spawn"), static_cast<std::int32_t>(slot));
      EXPECT_EQ(PropertyInt(list[slot], "car"), s.car);
      EXPECT_EQ(PropertyText(list[slot], "tuning"), s.tuning);
      EXPECT_EQ(PropertyText(list[slot], "avatar"), "");
      EXPECT_EQ(Part<TextLabel>(*ds[viewer], Slot(static_cast<int>(slot), "Text")).text, s.savedName);
    }
    // The third slot was filled before, so it has to be cleared, not merely left alone.
    EXPECT_EQ(Part<TextLabel>(*ds[viewer], Slot(2, "Text")).text, "");
    EXPECT_EQ(Part<Image>(*ds[viewer], Slot(2, "Image")).sprite.name, "noCar");
  }
}

INSTANTIATE_TEST_SUITE_P(Lobby, LeaveTest,
                         ::testing::Values(LeaveCase{"MasterLeaves", 0, 1}, LeaveCase{"MiddlePlayerLeaves", 1, 0}),
                         TitleName<LeaveCase>);

// The field starts out with the text "typed", and that text staying in place is the sign that no
// name was filled in.
TEST_F(LobbyWorld, NicknameFieldShowsOnlyAChosenName) {
  struct Case {
    std::optional<std::string> saved;
    std::string shown;
  };
  // "Player" is the name given when none was chosen, so it is treated as no name at all. " Bo "
  // appears with its blanks, so this field does not trim.
  const Case cases[] = {{std::nullopt, "typed"}, {"Player", "typed"}, {"", "typed"}, {"Alex", "Alex"}, {" Bo ", " Bo "}};
  for (const Case& c : cases) {
    Device& d = AddPlayer("");
    // With nullopt the test writes no name of its own, which keeps that case apart from a saved
    // empty text.
    if (c.saved) d.prefs().SetString("PlayerName", *c.saved);
    GameObject& object = d.scene().CreateObject("NameEntry");
    auto& field = object.AddComponent<InputField>();
    // Set before the first step, so that a saved name has something to replace.
    field.text = "typed";
    object.AddComponent<NickNameField>();
    Step();
    EXPECT_EQ(field.text, c.shown) << "saved " << c.saved.value_or("(nothing)");
  }
}

// Whole seconds within the minute are shown and fractions dropped: 7.5 gives "07" and 61.5 gives
// "01". When nothing is left the text is "GO", which holds for 0.99 as well as for 120, two full
// minutes.
TEST(LobbyTexts, CountdownShowsTwoDigitSecondsThenGo) {
  const std::pair<float, const char*> cases[] = {
      {59.98f, "59"}, {10.0f, "10"}, {7.5f, "07"}, {1.0f, "01"}, {0.99f, "GO"}, {0.0f, "GO"}, {61.5f, "01"}, {120.0f, "GO"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(LobbyMenu::CountdownText(seconds), text) << seconds;
}

// Trimming takes tabs as well as spaces, and only at the ends. A name of blanks alone leaves just
// the count, with the three spaces that separate it from the name.
TEST(LobbyTexts, RoomEntryShowsTheTrimmedNameAndTheCount) {
  const std::pair<RoomInfo, const char*> cases[] = {
      {{.name = "Alex", .playerCount = 2, .maxPlayers = 4}, "Alex   (  2  /  4  )  "},
      {{.name = "  Alex-37\t", .playerCount = 4, .maxPlayers = 4}, "Alex-37   (  4  /  4  )  "},
      {{.name = "   ", .playerCount = 1, .maxPlayers = 4}, "   (  1  /  4  )  "},
  };
  for (const auto& [room, text] : cases) EXPECT_EQ(LobbyMenu::RoomEntryText(room), text) << room.name;
}

// The lobby's way back: its Garage button loads the garage, which shows the selected car.
TEST_F(LobbyWorld, TheGarageButtonLeadsBackToTheGarage) {
  // Car 2 is saved because it is not the starter car, so the garage can show it only by reading
  // the selection.
  Device& d = AddPlayer("Alex", 2);
  ASSERT_TRUE(ReachLobby(d));
  Press(d, "Canvas/RacesPanel/Garage");
  ASSERT_TRUE(StepUntil([&] { return d.sceneName() == "Garage"; }));
  GameObject* main = d.scene().FindWithTag("MAIN");
  ASSERT_NE(main, nullptr);
  // Gives the newly loaded scene a few frames to set up before its controller is asked.
  RunFor(0.1);
  EXPECT_EQ(main->GetComponent<GarageController>()->CurCarIndex(), 2);
}

}  // namespace
}  // namespace chicane::test
