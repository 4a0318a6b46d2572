/*
 * Turns the type tags of remote arguments and synchronised field values into words, which
 * SyncComponent puts in its warnings about mismatched types.
 */
#include "engine/net/RemoteArgs.h"

namespace engine {

const char* ArgTypeName(ArgType type) {
    switch (type) {
        case ArgType::None:
            return "None";
        case ArgType::Bool:
            return "Bool";
        case ArgType::Int:
            return "Int";
        case ArgType::Float:
            return "Float";
        case ArgType::String:
            return "String";
        case ArgType::Vector3:
            return "Vector3";
        case ArgType::Color:
            return "Color";
    }
    // Reached only by a value outside the enumerators, such as the tag TypeOf makes from a
    // valueless variant, whose index is variant_npos.
    return "?";
}

const char* FieldTypeName(FieldType type) {
    switch (type) {
        case FieldType::Bool:
            return "Bool";
        case FieldType::Int:
            return "Int";
        case FieldType::Float:
            return "Float";
        case FieldType::String:
            return "String";
        case FieldType::Vector3:
            return "Vector3";
        case FieldType::Quaternion:
            return "Quaternion";
    }
    return "?";
}

}  // namespace engine
