#pragma once
// Boxed values that travel between clients: the arguments of remote methods (RemoteArg) and
// the values of synchronised fields (SyncValue). The order of the alternatives is the wire
// order of the type tags; append, never reorder.
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/core/Math.h"

namespace engine {

enum class ArgType { None, Bool, Int, Float, String, Vector3, Color };
using RemoteArg = std::variant<std::monostate, bool, int, float, std::string, Vector3, Color>;

enum class FieldType { Bool, Int, Float, String, Vector3, Quaternion };
using SyncValue = std::variant<bool, int, float, std::string, Vector3, Quaternion>;

inline ArgType TypeOf(const RemoteArg& arg) {
    return static_cast<ArgType>(arg.index());
}
inline FieldType TypeOf(const SyncValue& value) {
    return static_cast<FieldType>(value.index());
}

// "None", "Bool", "Int", "Float", "String", "Vector3", "Color".
const char* ArgTypeName(ArgType type);
// "Bool", "Int", "Float", "String", "Vector3", "Quaternion".
const char* FieldTypeName(FieldType type);

namespace detail {
// The place of T among a variant's alternatives; no `value` when T is not exactly one of them.
template <class T, class Variant>
struct AlternativeIndex {};
template <class T, class... Ts>
requires((std::is_same_v<T, Ts> + ...) == 1) struct AlternativeIndex<T, std::variant<Ts...>> {
    static constexpr std::size_t value = [] {
        std::size_t i = 0;
        static_cast<void>(((std::is_same_v<T, Ts> ? false : (++i, true)) && ...));
        return i;
    }();
};
}  // namespace detail

// The tag of a parameter type of a remote method (after dropping const and &): its place in
// RemoteArg, as for TypeOf. The empty alternative is no parameter type.
template <class T>
struct ArgTypeOf {};
template <class T>
requires(!std::is_same_v<T, std::monostate>) && requires {
    detail::AlternativeIndex<T, RemoteArg>::value;
}
struct ArgTypeOf<T> {
    static constexpr ArgType value = static_cast<ArgType>(detail::AlternativeIndex<T, RemoteArg>::value);
};

template <class T>
concept RemoteParameter = requires {
    ArgTypeOf<std::remove_cvref_t<T>>::value;
};

// The tag of a synchronised field's type: its place in SyncValue.
template <class T>
struct FieldTypeOf {};
template <class T>
requires requires {
    detail::AlternativeIndex<T, SyncValue>::value;
}
struct FieldTypeOf<T> {
    static constexpr FieldType value = static_cast<FieldType>(detail::AlternativeIndex<T, SyncValue>::value);
};

static_assert(ArgTypeOf<Color>::value == ArgType::Color &&
                  FieldTypeOf<Quaternion>::value == FieldType::Quaternion,
              "the tags follow the order of the alternatives");

// Boxes one argument of a broadcast. Exactly the remote types are accepted (a double becomes
// a float, any string-like value a string); other integers must be cast by the caller so
// that nothing narrows unseen. Boxing is explicit because a variant would turn a const char*
// into a bool.
template <class T>
RemoteArg BoxArg(T&& value) {
    using D = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<D, RemoteArg>) {
        return std::forward<T>(value);
    } else if constexpr (std::is_same_v<D, std::monostate>) {
        return RemoteArg{};
    } else if constexpr (std::is_same_v<D, bool>) {
        return RemoteArg{std::in_place_type<bool>, value};
    } else if constexpr (std::is_same_v<D, int>) {
        return RemoteArg{std::in_place_type<int>, value};
    } else if constexpr (std::is_same_v<D, float> || std::is_same_v<D, double>) {
        return RemoteArg{std::in_place_type<float>, static_cast<float>(value)};
    } else if constexpr (std::is_convertible_v<const D&, std::string_view>) {
        return RemoteArg{std::in_place_type<std::string>, std::string(std::string_view(value))};
    } else if constexpr (std::is_same_v<D, Vector3>) {
        return RemoteArg{std::in_place_type<Vector3>, value};
    } else if constexpr (std::is_same_v<D, Color>) {
        return RemoteArg{std::in_place_type<Color>, value};
    } else {
        static_assert(sizeof(D) == 0, "remote arguments are bool, int, float, string, Vector3 or Color");
    }
}

}  // namespace engine
