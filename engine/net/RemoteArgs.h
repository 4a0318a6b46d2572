#pragma once
// Boxed values that travel between clients: the arguments of remote methods (RemoteArg) and
// the values of synchronised fields (SyncValue). The order of the alternatives is the wire
// order of the type tags; append, never reorder.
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

// The tag of a parameter type of a remote method (after dropping const and &).
template <class T>
struct ArgTypeOf;
template <>
struct ArgTypeOf<bool> {
    static constexpr ArgType value = ArgType::Bool;
};
template <>
struct ArgTypeOf<int> {
    static constexpr ArgType value = ArgType::Int;
};
template <>
struct ArgTypeOf<float> {
    static constexpr ArgType value = ArgType::Float;
};
template <>
struct ArgTypeOf<std::string> {
    static constexpr ArgType value = ArgType::String;
};
template <>
struct ArgTypeOf<Vector3> {
    static constexpr ArgType value = ArgType::Vector3;
};
template <>
struct ArgTypeOf<Color> {
    static constexpr ArgType value = ArgType::Color;
};

template <class T>
concept RemoteParameter = requires {
    ArgTypeOf<std::remove_cvref_t<T>>::value;
};

// The tag of a synchronised field's type.
template <class T>
struct FieldTypeOf;
template <>
struct FieldTypeOf<bool> {
    static constexpr FieldType value = FieldType::Bool;
};
template <>
struct FieldTypeOf<int> {
    static constexpr FieldType value = FieldType::Int;
};
template <>
struct FieldTypeOf<float> {
    static constexpr FieldType value = FieldType::Float;
};
template <>
struct FieldTypeOf<std::string> {
    static constexpr FieldType value = FieldType::String;
};
template <>
struct FieldTypeOf<Vector3> {
    static constexpr FieldType value = FieldType::Vector3;
};
template <>
struct FieldTypeOf<Quaternion> {
    static constexpr FieldType value = FieldType::Quaternion;
};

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
