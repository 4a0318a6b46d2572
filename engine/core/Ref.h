#pragma once
// Object identity and handles. A Ref<T> reads as empty the moment its target is destroyed
// (Destroy marks at once; the object itself goes at the end of the frame).
#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

struct ObjectState {
    bool alive = true;
};

class Object {
public:
    Object() : state(std::make_shared<ObjectState>()) {}
    virtual ~Object() { state->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    bool IsAlive() const { return state->alive; }
    const std::shared_ptr<ObjectState>& StateToken() const { return state; }

protected:
    // Transform shares its GameObject's identity.
    explicit Object(std::shared_ptr<ObjectState> shared) : state(std::move(shared)) {}
    void MarkDestroyed() { state->alive = false; }
    friend class World;
    friend class GameObject;

private:
    std::shared_ptr<ObjectState> state;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr(p) {
        if (!p) return;
        if constexpr (std::is_base_of_v<Object, T>) {
            token = static_cast<const Object*>(p)->StateToken();
        } else {
            // An interface: its implementer is an Object.
            if (auto* o = dynamic_cast<const Object*>(p)) token = o->StateToken();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr(other.RawUnchecked()), token(other.Token()) {}

    T* get() const { return token && token->alive ? ptr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        ptr = nullptr;
        token.reset();
    }

    T* RawUnchecked() const { return ptr; }
    const std::shared_ptr<ObjectState>& Token() const { return token; }

private:
    T* ptr = nullptr;
    std::shared_ptr<ObjectState> token;
};

}  // namespace engine
