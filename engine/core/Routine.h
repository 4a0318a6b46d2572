#pragma once
// Routines: C++20 coroutines that the scheduler resumes once a frame or after a wait.
//
//   engine::Routine Blink() {
//       co_await engine::WaitForSeconds{0.5f};   // scaled time
//       co_await engine::NextFrame{};            // the next frame
//       co_await engine::WaitUntil{[&] { return ready; }};
//       co_await OtherRoutine();                 // runs it to its end first
//   }
//   RoutineId id = StartCoroutine(Blink());
//
// StartCoroutine runs the body at once up to its first wait, so a routine's first lines take
// effect in the call that starts it.
// A routine member function may use `this`: routines stop when their component's object is
// destroyed or deactivated, before the component goes away.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

using RoutineId = std::uint64_t;

struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct NextFrame {};
struct WaitForFixedUpdate {};
struct WaitUntil {
    std::function<bool()> condition;
};
struct WaitWhile {
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, Frame, Seconds, Realtime, FixedStep, Until, While, Child };

    struct promise_type {
        WaitKind waitKind = WaitKind::None;
        float waitSeconds = 0;  // the scheduler turns it into a deadline
        std::function<bool()> condition;
        Handle child;  // owned: a routine this one awaits
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(WaitForSeconds w) {
            Set(WaitKind::Seconds, w.seconds);
            return {};
        }
        std::suspend_always await_transform(WaitForSecondsRealtime w) {
            Set(WaitKind::Realtime, w.seconds);
            return {};
        }
        std::suspend_always await_transform(NextFrame) {
            Set(WaitKind::Frame, 0);
            return {};
        }
        std::suspend_always await_transform(WaitForFixedUpdate) {
            Set(WaitKind::FixedStep, 0);
            return {};
        }
        std::suspend_always await_transform(WaitUntil w) {
            Set(WaitKind::Until, 0);
            condition = std::move(w.condition);
            return {};
        }
        std::suspend_always await_transform(WaitWhile w) {
            Set(WaitKind::While, 0);
            condition = std::move(w.condition);
            return {};
        }
        std::suspend_always await_transform(Routine&& r) {
            Set(WaitKind::Child, 0);
            child = r.Release();
            return {};
        }
        ~promise_type() {
            if (child) child.destroy();
        }

    private:
        void Set(WaitKind k, float s) {
            waitKind = k;
            waitSeconds = s;
            condition = nullptr;
        }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle) handle.destroy();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle) handle.destroy();
    }

    bool Valid() const { return static_cast<bool>(handle); }
    Handle Release() { return std::exchange(handle, {}); }

private:
    explicit Routine(Handle h) : handle(h) {}
    Handle handle;
};

}  // namespace engine
