#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "persistence/NrbfTypes.h"
#include "persistence/ReadResult.h"

namespace holdfast {

// The objects of one stream, read from untrusted bytes: class objects with their member values,
// texts and primitive arrays, each under its object id. Only what the profile file needs is
// understood; any other record, an inline nested object, a repeated or dangling id, a count beyond
// the bytes that remain or beyond the limits below fails the whole read with a reason.
class NrbfObjectTable {
public:
    static constexpr std::size_t MaxObjects = 1024;
    static constexpr std::size_t MaxMembers = 256;  // per class
    static constexpr std::size_t MaxValues = 8192;  // member values over the whole stream
    static constexpr std::size_t MaxTextBytes = 4096;
    static constexpr std::size_t MaxArrayLength = 65536;

    struct Member {
        std::string name;
        NrbfBinaryType type = NrbfBinaryType::Primitive;
        NrbfPrimitive primitive = NrbfPrimitive::None;  // for primitives and primitive arrays
    };
    struct Layout {
        std::string className;
        std::vector<Member> members;
    };
    struct Value {
        enum class Kind : std::uint8_t { Null, Primitive, Reference };
        Kind kind = Kind::Null;
        std::uint64_t bits = 0;      // a primitive's little-endian bytes, zero-extended
        std::int32_t reference = 0;  // the object id a reference names
    };
    struct ClassObject {
        std::size_t layout = 0;
        std::vector<Value> values;  // one per member of the layout, in its order
    };
    struct Array {
        NrbfPrimitive element = NrbfPrimitive::None;
        std::size_t length = 0;
        std::vector<std::uint8_t> payload;
        std::uint64_t at(std::size_t index) const;  // index below length
    };
    struct MemberValue {
        const Member& member;
        const Value& value;
    };

    static ReadResult<NrbfObjectTable> parse(std::span<const std::uint8_t> bytes);

    std::int32_t rootId() const { return rootId_; }
    // Null when the id names no object of that kind.
    const ClassObject* classObject(std::int32_t id) const;
    const Array* array(std::int32_t id) const;
    const std::string* text(std::int32_t id) const;

    const Layout& layoutOf(const ClassObject& object) const { return layouts_[object.layout]; }
    // The first member of that stored name, if the object's class has one.
    std::optional<MemberValue> member(const ClassObject& object, std::string_view name) const;

private:
    class Parser;
    using Object = std::variant<ClassObject, Array, std::string>;
    template <class T>
    const T* find(std::int32_t id) const;

    std::int32_t rootId_ = 0;
    std::vector<Layout> layouts_;
    std::map<std::int32_t, Object> objects_;
};

}  // namespace holdfast
