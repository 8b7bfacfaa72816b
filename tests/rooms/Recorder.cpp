/*
 * Turns each notification into one line of text, appended to lines in the order of arrival. Show
 * renders call arguments, failure reports and view states for those lines, and With picks lines
 * out by their beginning. Payloads are stored beside the text where a line holds too little. Tests
 * match the exact wording, so changing a format here breaks them.
 */
#include "Recorder.h"

#include <sstream>

namespace chicane::rooms::testing {

std::string Show(const Values& values) {
  std::ostringstream out;
  out << "[";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out << ", ";
    // The visitor is instantiated for each alternative. Integers and floating-point numbers share
    // the last branch and print with stream defaults, so 1 and 1.0f both show as 1; bool needs its
    // own branch or it would print as 1 or 0.
    std::visit(
        [&out](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::monostate>) out << "none";
          else if constexpr (std::is_same_v<T, bool>) out << (v ? "true" : "false");
          else if constexpr (std::is_same_v<T, std::string>) out << '"' << v << '"';
          else if constexpr (std::is_same_v<T, Vector3>) out << "(" << v.x << " " << v.y << " " << v.z << ")";
          else if constexpr (std::is_same_v<T, Quaternion>) out << "(" << v.x << " " << v.y << " " << v.z << " " << v.w << ")";
          else if constexpr (std::is_same_v<T, Bytes>) out << v.size() << " bytes";
          else out << v;
        },
        values[i]);
  }
  out << "]";
  return out.str();
}

// Matches only at position 0. A short prefix catches several kinds: "left" finds both "left 2" and
// "left room", and "create " finds creations as well as "create failed".
std::vector<std::string> Recorder::With(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const std::string& l : lines)
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}

void Recorder::OnConnectedToMaster() { lines.push_back("connected"); }
void Recorder::OnJoinedLobby() { lines.push_back("lobby"); }
void Recorder::OnRoomListUpdate(const std::vector<RoomInfo>& rooms) {
  // Replaces the earlier list, since the line records only the number of rooms.
  lastRoomList = rooms;
  lines.push_back("rooms " + std::to_string(rooms.size()));
}
void Recorder::OnCreatedRoom() { lines.push_back("created"); }
void Recorder::OnCreateRoomFailed(const Values& report) {
  // Shared with OnJoinRoomFailed, so it holds the latest failure of either kind.
  lastFailure = report;
  lines.push_back("create failed " + Show(report));
}
void Recorder::OnJoinedRoom() { lines.push_back("joined"); }
void Recorder::OnJoinRoomFailed(const Values& report) {
  lastFailure = report;
  lines.push_back("join failed " + Show(report));
}
void Recorder::OnPlayerEnteredRoom(const RoomPlayer& p) {
  lines.push_back("entered " + std::to_string(p.actorNumber) + " " + p.nickname);
}
void Recorder::OnPlayerLeftRoom(const RoomPlayer& p) { lines.push_back("left " + std::to_string(p.actorNumber)); }
void Recorder::OnMasterClientSwitched(const RoomPlayer& p) {
  lines.push_back("master " + std::to_string(p.actorNumber));
}
void Recorder::OnPlayerPropertiesUpdate(const RoomPlayer& p, const PlayerProperties& changed) {
  std::string keys;
  // Names the changed keys without their values: car and ready changed on actor 2 give "props 2
  // car ready".
  for (const auto& [k, v] : changed) keys += " " + k;
  lines.push_back("props " + std::to_string(p.actorNumber) + keys);
}
void Recorder::OnLeftRoom() { lines.push_back("left room"); }
// The view is copied into a string, which the concatenation needs and which lets the line outlive
// the call.
void Recorder::OnDisconnected(std::string_view reason) { lines.push_back("disconnected " + std::string(reason)); }
void Recorder::OnLevelLoadRequested(std::string_view scene) { lines.push_back("load " + std::string(scene)); }
void Recorder::OnViewCreated(const ViewCreation& c) {
  creations.push_back(c);
  // Reads like "create 2001 Car3 by 2"; with the creator last, a test can select by line ending.
  lines.push_back("create " + std::to_string(c.viewId) + " " + c.templateName + " by " + std::to_string(c.creator));
}
void Recorder::OnViewDestroyed(std::int32_t viewId, std::int32_t sender) {
  lines.push_back("destroy " + std::to_string(viewId) + " by " + std::to_string(sender));
}
void Recorder::OnRemoteCall(std::int32_t viewId, std::string_view method, std::int32_t sender, const Values& args) {
  lines.push_back("call " + std::to_string(viewId) + " " + std::string(method) + " from " + std::to_string(sender) +
                  " " + Show(args));
}
void Recorder::OnViewState(std::int32_t viewId, std::int32_t sender, const Values& values) {
  // States accumulate, one entry per notification, and Clear leaves them in place because it
  // empties only the lines.
  states.push_back(values);
  lines.push_back("state " + std::to_string(viewId) + " from " + std::to_string(sender) + " " + Show(values));
}

}  // namespace chicane::rooms::testing
