#pragma once
// Routines that wait: C++20 coroutines that a component starts and the Device resumes between
// frames (frame step 4). A routine waits scaled seconds, one frame, or until a condition
// holds; it ends with its owner component, and nothing of it outlives the owner.
//
//   Routine Flash() {
//     label->color = red;
//     co_await WaitSeconds{1.0f};
//     label->color = normal;
//   }

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace chicane {

// What a suspended routine waits for; set by the awaiters below, read by the scheduler.
struct RoutineWait {
  enum class Kind {
    Frame,    // the next frame
    Seconds,  // `seconds` of scaled time from the moment of suspension
    Until,    // `condition` true, checked once per frame from the next frame on
  };
  Kind kind = Kind::Frame;
  float seconds = 0;
  std::function<bool()> condition;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() { return Routine{Handle::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    // Game code reports failures through values, never through exceptions out of a routine.
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  [[nodiscard]] bool Done() const { return !handle_ || handle_.done(); }
  [[nodiscard]] const RoutineWait& Wait() const { return handle_.promise().wait; }
  void Resume() { handle_.resume(); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace detail {
template <typename Set>
struct WaitAwaiter {
  Set set;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { set(h.promise().wait); }
  void await_resume() const noexcept {}
};
}  // namespace detail

struct WaitFrame {
  auto operator co_await() const {
    auto set = [](RoutineWait& w) { w = {RoutineWait::Kind::Frame, 0, {}}; };
    return detail::WaitAwaiter<decltype(set)>{set};
  }
};

struct WaitSeconds {
  float seconds;  // scaled time
  auto operator co_await() const {
    auto set = [s = seconds](RoutineWait& w) { w = {RoutineWait::Kind::Seconds, s, {}}; };
    return detail::WaitAwaiter<decltype(set)>{set};
  }
};

struct WaitUntil {
  std::function<bool()> condition;
  auto operator co_await() const {
    auto set = [c = condition](RoutineWait& w) { w = {RoutineWait::Kind::Until, 0, c}; };
    return detail::WaitAwaiter<decltype(set)>{set};
  }
};

}  // namespace chicane
