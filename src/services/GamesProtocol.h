#pragma once
// The wire protocol between games-service clients and the service: one struct and one
// Serialize function per message, shared by the rooms' WireWriter, WireReader and
// WireMeasurer, and a message's type is its index in the Request or Reply variant. Every
// request carries a number chosen by the client, which its reply repeats.
//
// No request names an account: the service answers for the account the connection signed in
// as, and for nobody else.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace chicane::games {

inline constexpr std::size_t kMaxRequestBytes = 256;
inline constexpr std::size_t kMaxReplyBytes = 64 * 1024;
inline constexpr std::size_t kMaxIdBytes = 64;      // achievement and leaderboard ids
inline constexpr std::size_t kMaxNameBytes = 32;    // display names
inline constexpr std::size_t kTokenBytes = 64;      // a token in hexadecimal
inline constexpr std::size_t kMaxRows = 100;        // rows of one leaderboard or achievement list
inline constexpr std::size_t kMaxPictureBytes = 32 * 1024;

// Requests (client to service).
struct SignIn {
  std::uint32_t request = 0;
  std::string token;       // empty: make a new account
  std::string wantedName;  // the name a new account gets; a returning one is renamed to it
};
struct SignOut {
  std::uint32_t request = 0;
};
struct ReportScore {
  std::uint32_t request = 0;
  std::string board;
  std::int64_t score = 0;
};
struct ReportProgress {
  std::uint32_t request = 0;
  std::string achievement;
  double percent = 0;
};
struct Increment {
  std::uint32_t request = 0;
  std::string achievement;
  std::int32_t steps = 0;
};
struct LoadScores {
  std::uint32_t request = 0;
  std::string board;
  std::uint32_t top = 10;
};
struct LoadAchievements {
  std::uint32_t request = 0;
};
struct LoadPicture {
  std::uint32_t request = 0;
  std::uint32_t account = 0;  // whose picture: pictures are public
};
struct LoadBoards {
  std::uint32_t request = 0;
};
using Request = std::variant<SignIn, SignOut, ReportScore, ReportProgress, Increment, LoadScores, LoadAchievements,
                             LoadPicture, LoadBoards>;

// Why a request was refused.
enum class Refusal : std::uint8_t {
  None = 0,         // done
  NotSignedIn = 1,  // the connection has no account yet
  UnknownToken = 2, // no account holds this token
  UnknownId = 3,    // no achievement or leaderboard has this id
  BadValue = 4,     // a value out of range: not finite, steps not positive, an empty name
  WrongKind = 5,    // steps for an achievement that is not incremental
  TooFrequent = 6,  // beyond the connection's request rate
  NoSuchPicture = 7,
};
inline constexpr Refusal kLastRefusal = Refusal::NoSuchPicture;

// Replies (service to client).
struct SignedIn {
  std::uint32_t request = 0;
  Refusal refusal = Refusal::None;
  std::string token;  // the new account's token, given once; empty for a returning player
  std::uint32_t account = 0;
  std::string displayName;
};
struct Done {
  std::uint32_t request = 0;
  Refusal refusal = Refusal::None;
  bool unlocked = false;  // this request unlocked the achievement, for the first time
  std::string name;       // the achievement's name, when unlocked
};
struct ScoreRow {
  std::uint32_t rank = 0;
  std::uint32_t account = 0;
  std::string displayName;
  std::int64_t score = 0;
};
struct Scores {
  std::uint32_t request = 0;
  Refusal refusal = Refusal::None;
  std::vector<ScoreRow> rows;
};
struct AchievementRow {
  std::string id;
  std::string name;
  bool incremental = false;
  std::uint32_t steps = 0;
  std::uint32_t total = 1;
  bool unlocked = false;
};
struct Achievements {
  std::uint32_t request = 0;
  Refusal refusal = Refusal::None;
  std::vector<AchievementRow> rows;
};
struct Picture {
  std::uint32_t request = 0;
  Refusal refusal = Refusal::None;
  std::vector<std::uint8_t> png;
};
struct BoardRow {
  std::string id;
  std::string name;
};
struct Boards {
  std::uint32_t request = 0;
  Refusal refusal = Refusal::None;
  std::vector<BoardRow> rows;
};
using Reply = std::variant<SignedIn, Done, Scores, Achievements, Picture, Boards>;

[[nodiscard]] std::uint32_t RequestNumber(const Request& request);
[[nodiscard]] std::uint32_t RequestNumber(const Reply& reply);

// False when a field is beyond its limit: the receiver would refuse such a message.
[[nodiscard]] bool Encode(const Request& request, std::vector<std::uint8_t>& out);
[[nodiscard]] bool Encode(const Reply& reply, std::vector<std::uint8_t>& out);
// False for anything but one whole message within `maxBytes`.
[[nodiscard]] bool Decode(std::span<const std::uint8_t> bytes, Request& out);
[[nodiscard]] bool Decode(std::span<const std::uint8_t> bytes, Reply& out);

}  // namespace chicane::games
