#pragma once
// The key-value preferences store of one player profile: integers and texts by key. A key
// holds one kind at a time; writing the other kind replaces it, and reading a key as the
// other kind gives the caller's default. Outside a batch every write is durable when the
// call returns; writes that must not be separated by a crash go into one batch.

#include <cstdint>
#include <string>
#include <string_view>

namespace chicane {

class Preferences {
 public:
  virtual ~Preferences() = default;

  [[nodiscard]] virtual bool HasKey(std::string_view key) const = 0;
  [[nodiscard]] virtual std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const = 0;
  [[nodiscard]] virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;
  virtual void SetInt(std::string_view key, std::int32_t value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual void DeleteKey(std::string_view key) = 0;

  // Writes that belong together. Reads see every write at once, but the store keeps all the
  // writes made while the outermost batch lives, and makes them durable in one step when it
  // ends: after a crash either all of them are there or none. A batch begun while another
  // lives joins it. When a batch ends by an exception, the outermost one undoes every write
  // it holds instead; a failed commit also undoes them and throws the store's error.
  class Batch {
   public:
    explicit Batch(Preferences& prefs);
    ~Batch() noexcept(false);
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    Preferences& prefs_;
    int exceptionsAtStart_;
  };

 protected:
  // The outermost batch begins, ends well, or ends undone. CommitBatch may throw, after it
  // has undone the writes; UndoBatch puts back what the store held at BeginBatch.
  virtual void BeginBatch() = 0;
  virtual void CommitBatch() = 0;
  virtual void UndoBatch() noexcept = 0;

 private:
  int batchDepth_ = 0;
  bool batchFailed_ = false;
};

}  // namespace chicane
