/*
 * Converts requests and replies to bytes and back. Each message has one Serialize template that
 * runs with a WireWriter to encode and a WireReader to decode, so both directions share the same
 * field order and limits. EncodeVariant puts the variant index in front as a type byte, and
 * DecodeVariant uses that byte to create the right message before filling it. Changing the order
 * of fields or of variant alternatives therefore changes the protocol for both sides.
 */
#include "services/GamesProtocol.h"

#include <bit>
#include <cmath>

#include "rooms/WireReader.h"
#include "rooms/WireWriter.h"

namespace chicane::games {

namespace {

using rooms::WireReader;
using rooms::WireWriter;

// A 64-bit integer travels as the bits of a double: copied, never converted.
template <typename S>
bool I64(S& s, std::int64_t& v) {
  // Converting would lose precision above 2^53: 9007199254740993 would come back as
  // 9007199254740992.
  double bits = std::bit_cast<double>(v);
  if (!s.F64(bits)) return false;
  v = std::bit_cast<std::int64_t>(bits);
  return true;
}

template <typename S>
bool U32(S& s, std::uint32_t& v) {
  return s.VarU32(v);
}

template <typename S>
bool Bytes(S& s, std::vector<std::uint8_t>& v, std::size_t max) {
  // The bytes pass through a string to use its length limit; only a reader copies them back into
  // the vector.
  std::string text(v.begin(), v.end());
  if (!s.String(text, max)) return false;
  if constexpr (S::kReading) v.assign(text.begin(), text.end());
  return true;
}

template <typename S, typename T, typename F>
bool Rows(S& s, std::vector<T>& rows, F&& each) {
  std::size_t n = rows.size();
  // The count is checked against kMaxRows before the resize, so that a received number cannot ask
  // for an arbitrarily large vector. When writing, the same check refuses a list of more than 100
  // rows.
  if (!s.Count(n, kMaxRows)) return false;
  if constexpr (S::kReading) rows.resize(n);
  for (T& row : rows) {
    // The first bad row ends the whole message.
    if (!each(s, row)) return false;
  }
  return true;
}

template <typename S>
bool Serialize(S& s, SignIn& m) {
  // The && chain fixes the order on the wire and stops at the first field that fails, as in all
  // the messages below.
  return U32(s, m.request) && s.String(m.token, kTokenBytes) && s.String(m.wantedName, kMaxNameBytes);
}
template <typename S>
bool Serialize(S& s, SignOut& m) {
  return U32(s, m.request);
}
template <typename S>
bool Serialize(S& s, ReportScore& m) {
  return U32(s, m.request) && s.String(m.board, kMaxIdBytes) && I64(s, m.score);
}
template <typename S>
bool Serialize(S& s, ReportProgress& m) {
  return U32(s, m.request) && s.String(m.achievement, kMaxIdBytes) && s.F64(m.percent);
}
template <typename S>
bool Serialize(S& s, Increment& m) {
  return U32(s, m.request) && s.String(m.achievement, kMaxIdBytes) && s.VarI32(m.steps);
}
template <typename S>
bool Serialize(S& s, LoadScores& m) {
  return U32(s, m.request) && s.String(m.board, kMaxIdBytes) && U32(s, m.top);
}
template <typename S>
bool Serialize(S& s, LoadAchievements& m) {
  return U32(s, m.request);
}
template <typename S>
bool Serialize(S& s, LoadPicture& m) {
  return U32(s, m.request) && U32(s, m.account);
}

template <typename S>
bool Serialize(S& s, LoadBoards& m) {
  return U32(s, m.request);
}

template <typename S>
bool Serialize(S& s, SignedIn& m) {
  // kLastRefusal bounds the values taken here, so a refusal added to the enum must also move that
  // constant.
  return U32(s, m.request) && s.Enum(m.refusal, kLastRefusal) && s.String(m.token, kTokenBytes) &&
         U32(s, m.account) && s.String(m.displayName, kMaxNameBytes);
}
template <typename S>
bool Serialize(S& s, Done& m) {
  return U32(s, m.request) && s.Enum(m.refusal, kLastRefusal) && s.Bool(m.unlocked) && s.String(m.name, kMaxIdBytes);
}
template <typename S>
bool Serialize(S& s, Scores& m) {
  return U32(s, m.request) && s.Enum(m.refusal, kLastRefusal) && Rows(s, m.rows, [](S& st, ScoreRow& r) {
           return U32(st, r.rank) && U32(st, r.account) && st.String(r.displayName, kMaxNameBytes) && I64(st, r.score);
         });
}
template <typename S>
bool Serialize(S& s, Achievements& m) {
  return U32(s, m.request) && s.Enum(m.refusal, kLastRefusal) && Rows(s, m.rows, [](S& st, AchievementRow& r) {
           return st.String(r.id, kMaxIdBytes) && st.String(r.name, kMaxIdBytes) && st.Bool(r.incremental) &&
                  U32(st, r.steps) && U32(st, r.total) && st.Bool(r.unlocked);
         });
}
template <typename S>
bool Serialize(S& s, Picture& m) {
  return U32(s, m.request) && s.Enum(m.refusal, kLastRefusal) && Bytes(s, m.png, kMaxPictureBytes);
}

template <typename S>
bool Serialize(S& s, Boards& m) {
  return U32(s, m.request) && s.Enum(m.refusal, kLastRefusal) && Rows(s, m.rows, [](S& st, BoardRow& r) {
           return st.String(r.id, kMaxIdBytes) && st.String(r.name, kMaxIdBytes);
         });
}

template <typename Variant>
bool EncodeVariant(const Variant& message, std::vector<std::uint8_t>& out, std::size_t maxBytes) {
  // Whatever the vector held is dropped. After a false result it may contain part of a message, so
  // it must not be sent.
  out.clear();
  WireWriter w(out);
  std::uint8_t type = static_cast<std::uint8_t>(message.index());
  w.U8(type);
  // Serialize takes its message by non-const reference because the reader fills it, so writing
  // works on a copy.
  Variant copy = message;
  const bool ok = std::visit([&](auto& m) { return Serialize(w, m); }, copy);
  return ok && out.size() <= maxBytes;
}

template <typename Variant, std::size_t... I>
bool Emplace(Variant& out, std::size_t index, std::index_sequence<I...>) {
  // Turns a run-time index into the compile-time one that emplace needs: the fold tries each
  // alternative and stops at the match. For a Reply, 4 creates an empty Picture, while 6 matches
  // nothing and gives false.
  return ((index == I ? (out.template emplace<I>(), true) : false) || ...);
}

template <typename Variant>
bool DecodeVariant(std::span<const std::uint8_t> bytes, Variant& out, std::size_t maxBytes) {
  // The size limit is applied before anything is parsed.
  if (bytes.empty() || bytes.size() > maxBytes) return false;
  WireReader r(bytes);
  std::uint8_t type = 0;
  if (!r.U8(type) ||
      !Emplace(out, type, std::make_index_sequence<std::variant_size_v<Variant>>{})) {
    return false;
  }
  // Bytes left over after the last field make the message invalid. On failure out may be partly
  // filled, so its content counts only when this returns true.
  return std::visit([&](auto& m) { return Serialize(r, m); }, out) && r.AtEnd();
}

}  // namespace

std::uint32_t RequestNumber(const Request& request) {
  // Compiles only while every alternative has a request field, which a new message must therefore
  // have too.
  return std::visit([](const auto& m) { return m.request; }, request);
}
std::uint32_t RequestNumber(const Reply& reply) {
  return std::visit([](const auto& m) { return m.request; }, reply);
}

bool Encode(const Request& request, std::vector<std::uint8_t>& out) {
  return EncodeVariant(request, out, kMaxRequestBytes);
}
bool Encode(const Reply& reply, std::vector<std::uint8_t>& out) { return EncodeVariant(reply, out, kMaxReplyBytes); }
bool Decode(std::span<const std::uint8_t> bytes, Request& out) { return DecodeVariant(bytes, out, kMaxRequestBytes); }
bool Decode(std::span<const std::uint8_t> bytes, Reply& out) { return DecodeVariant(bytes, out, kMaxReplyBytes); }

}  // namespace chicane::games
