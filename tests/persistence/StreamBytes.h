#pragma once

// Builds profile-file streams byte by byte from the record list, independently of the game's
// writer, so a test can hold the writer to the format and feed the reader variations of it.

#include <cstdint>
#include <string>
#include <vector>

namespace persistencetest {

using Bytes = std::vector<std::uint8_t>;

// Appends little-endian integers and length-prefixed texts.
struct ByteBuilder {
    Bytes bytes;

    ByteBuilder& u8(std::uint8_t value) {
        bytes.push_back(value);
        return *this;
    }
    ByteBuilder& i32(std::int32_t value) { return le(static_cast<std::uint32_t>(value), 4); }
    ByteBuilder& u32(std::uint32_t value) { return le(value, 4); }
    ByteBuilder& u64(std::uint64_t value) { return le(value, 8); }
    ByteBuilder& text(const std::string& value) {
        std::size_t length = value.size();
        while (length >= 0x80) {
            u8(static_cast<std::uint8_t>(0x80 | (length & 0x7F)));
            length >>= 7;
        }
        u8(static_cast<std::uint8_t>(length));
        bytes.insert(bytes.end(), value.begin(), value.end());
        return *this;
    }
    ByteBuilder& append(const Bytes& more) {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
    ByteBuilder& le(std::uint64_t value, int width) {
        for (int i = 0; i < width; ++i) u8(static_cast<std::uint8_t>(value >> (8 * i)));
        return *this;
    }
};

inline const std::string LibraryText = "Holdfast, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
inline std::string listTypeText(const std::string& element) {
    return "System.Collections.Generic.List`1[[System." + element +
           ", mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
}

// One member of the profile class: its stored name, binary type, additional information and value.
struct MemberBytes {
    std::string name;
    std::uint8_t binaryType;
    Bytes additional;
    Bytes value;
};

inline Bytes primitiveInfo(std::uint8_t type) {
    return {type};
}
inline Bytes listInfo(const std::string& element) {
    return ByteBuilder().text(listTypeText(element)).bytes;
}
inline Bytes reference(std::int32_t id) {
    return ByteBuilder().u8(9).i32(id).bytes;
}

// The 24 members of a new player's record, in stored order.
inline std::vector<MemberBytes> newPlayerMembers() {
    const auto i32 = [](std::int32_t v) { return ByteBuilder().i32(v).bytes; };
    const auto u32 = [](std::uint32_t v) { return ByteBuilder().u32(v).bytes; };
    return {
        {"Version", 1, {}, ByteBuilder().u8(6).i32(3).text("release_02").bytes},
        {"first", 0, primitiveInfo(1), {1}},
        {"hasAcceptedPrivacyPolicy", 0, primitiveInfo(1), {0}},
        {"Finger", 0, primitiveInfo(8), i32(0)},
        {"hasAds", 0, primitiveInfo(1), {1}},
        {"Money", 0, primitiveInfo(15), u32(0)},
        {"lastFreeCoins", 0, primitiveInfo(13), ByteBuilder().u64(0).bytes},
        {"MoneyCollected", 0, primitiveInfo(15), u32(0)},
        {"MoneyBought", 0, primitiveInfo(15), u32(0)},
        {"ExtractionBoost", 0, primitiveInfo(15), u32(0)},
        {"Shield", 0, primitiveInfo(15), u32(1)},
        {"WeaponSlower", 0, primitiveInfo(15), u32(0)},
        {"NumberOfThemes", 0, primitiveInfo(8), i32(5)},
        {"<hasTheme>k__BackingField", 3, listInfo("Boolean"), reference(4)},
        {"<currentTheme>k__BackingField", 0, primitiveInfo(8), i32(0)},
        {"<BestScore>k__BackingField", 3, listInfo("UInt32"), reference(5)},
        {"<ResourceExtracted>k__BackingField", 3, listInfo("UInt32"), reference(6)},
        {"<NumberOfGames>k__BackingField", 3, listInfo("UInt32"), reference(7)},
        {"<TimeInGame>k__BackingField", 3, listInfo("UInt64"), reference(8)},
        {"<BlocksTouched>k__BackingField", 3, listInfo("UInt32"), reference(9)},
        {"<BlocksEmptied>k__BackingField", 3, listInfo("UInt32"), reference(10)},
        {"<TimeOnBlock>k__BackingField", 3, listInfo("UInt64"), reference(11)},
        {"<Death>k__BackingField", 3, listInfo("UInt32"), reference(12)},
        {"<BoostersUsed>k__BackingField", 3, listInfo("UInt32"), reference(13)},
    };
}

// Header, library and the profile object with the given members.
inline Bytes profileHead(const std::vector<MemberBytes>& members, const std::string& className = "Profile") {
    ByteBuilder out;
    out.u8(0).i32(1).i32(-1).i32(1).i32(0);
    out.u8(12).i32(2).text(LibraryText);
    out.u8(5).i32(1).text(className).i32(static_cast<std::int32_t>(members.size()));
    for (const auto& m : members) out.text(m.name);
    for (const auto& m : members) out.u8(m.binaryType);
    for (const auto& m : members) out.append(m.additional);
    out.i32(2);
    for (const auto& m : members) out.append(m.value);
    return out.bytes;
}

// A list record carrying the list layout: _items, _size, _version.
inline void listWithLayout(ByteBuilder& out, std::int32_t id, const std::string& element,
                           std::uint8_t primitive, std::int32_t arrayId, std::int32_t size,
                           std::int32_t version) {
    out.u8(4).i32(id).text(listTypeText(element)).i32(3).text("_items").text("_size").text("_version");
    out.u8(7).u8(0).u8(0).u8(primitive).u8(8).u8(8);
    out.append(reference(arrayId)).i32(size).i32(version);
}

// A list record taking its layout from an earlier list.
inline void listWithId(ByteBuilder& out, std::int32_t id, std::int32_t layoutOwner, std::int32_t arrayId,
                       std::int32_t size, std::int32_t version) {
    out.u8(1).i32(id).i32(layoutOwner).append(reference(arrayId)).i32(size).i32(version);
}

// The ten lists of a new player, their eight-slot arrays and the message end.
inline Bytes newPlayerTail() {
    ByteBuilder out;
    // Each list was filled by five appends, so its change counter is 5.
    listWithLayout(out, 4, "Boolean", 1, 14, 5, 5);
    listWithLayout(out, 5, "UInt32", 15, 15, 5, 5);
    listWithId(out, 6, 5, 16, 5, 5);
    listWithId(out, 7, 5, 17, 5, 5);
    listWithLayout(out, 8, "UInt64", 16, 18, 5, 5);
    listWithId(out, 9, 5, 19, 5, 5);
    listWithId(out, 10, 5, 20, 5, 5);
    listWithId(out, 11, 8, 21, 5, 5);
    listWithId(out, 12, 5, 22, 5, 5);
    listWithId(out, 13, 5, 23, 5, 5);
    out.u8(15).i32(14).i32(8).u8(1).append({1, 0, 0, 0, 0, 0, 0, 0});
    for (std::int32_t id = 15; id <= 23; ++id) {
        const bool wide = id == 18 || id == 21;
        out.u8(15).i32(id).i32(8).u8(wide ? 16 : 15);
        for (int slot = 0; slot < 8; ++slot) out.le(0, wide ? 8 : 4);
    }
    out.u8(11);
    return out.bytes;
}

inline Bytes newPlayerStream() {
    return ByteBuilder().append(profileHead(newPlayerMembers())).append(newPlayerTail()).bytes;
}

}  // namespace persistencetest
