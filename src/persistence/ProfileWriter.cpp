/*
 * Serialises a Profile in one forward pass: stream header, class layout, member values, list
 * objects, element arrays and an end mark. Objects point at each other by id, and the ids are
 * fixed in advance, so a reference can be written before the object it names. The ten lists are
 * first copied into one common form, which both the list objects and the arrays are written from,
 * so their sizes agree. Member values carry no names, so their order has to follow the layout
 * table exactly.
 */
#include "persistence/ProfileWriter.h"

#include <array>
#include <map>

#include "persistence/NrbfWriter.h"
#include "persistence/ProfileLayout.h"

namespace holdfast {
namespace {

// Object ids, in the order the records appear.
constexpr std::int32_t ProfileId = 1;
constexpr std::int32_t LibraryId = 2;
constexpr std::int32_t VersionId = 3;
constexpr std::int32_t FirstListId = 4;
constexpr std::int32_t ListCount = 10;
// Lists take ids 4 to 13 and arrays 14 to 23, so the list at index i owns the array ten ids above
// it. BestScore, at index 1, is list 5 with array 15.
constexpr std::int32_t FirstArrayId = FirstListId + ListCount;

struct StoredList {
    NrbfPrimitive element;
    std::vector<std::uint64_t> values;
};

// Widens the elements to 64 bits so that lists of different types fit in one array. `element`
// remembers the width to write them back with.
template <class List>
StoredList stored(NrbfPrimitive element, const List& list) {
    return {element, std::vector<std::uint64_t>(list.begin(), list.end())};
}

// The ten lists in member order.
std::array<StoredList, ListCount> listsOf(const Profile& p) {
    // This order and these element types must match the list members in ProfileLayout::Members:
    // ids are given by position, and the class layout takes its type names from that table.
    return {stored(NrbfPrimitive::Boolean, p.hasTheme()),
            stored(NrbfPrimitive::UInt32, p.BestScore()),
            stored(NrbfPrimitive::UInt32, p.ResourceExtracted()),
            stored(NrbfPrimitive::UInt32, p.NumberOfGames()),
            stored(NrbfPrimitive::UInt64, p.TimeInGame()),
            stored(NrbfPrimitive::UInt32, p.BlocksTouched()),
            stored(NrbfPrimitive::UInt32, p.BlocksEmptied()),
            stored(NrbfPrimitive::UInt64, p.TimeOnBlock()),
            stored(NrbfPrimitive::UInt32, p.Death()),
            stored(NrbfPrimitive::UInt32, p.BoostersUsed())};
}

void header(NrbfWriter& out) {
    out.record(NrbfRecord::StreamHeader);
    out.int32(ProfileId);  // root object
    out.int32(-1);         // header id
    out.int32(1);          // major version
    out.int32(0);          // minor version
    out.record(NrbfRecord::Library);
    out.int32(LibraryId);
    out.string(ProfileLayout::LibraryName);
}

// Names, types and extra type details go out as three separate runs, each in member order. The
// library id closes the record and must be the one that header wrote.
void profileClass(NrbfWriter& out) {
    out.record(NrbfRecord::ClassWithMembersAndTypes);
    out.int32(ProfileId);
    out.string(ProfileLayout::ClassName);
    out.int32(static_cast<std::int32_t>(ProfileLayout::Members.size()));
    for (const auto& member : ProfileLayout::Members) out.string(member.name);
    for (const auto& member : ProfileLayout::Members) out.binaryType(member.type);
    // Only some types need a detail here: "Version" adds nothing, "first" adds its primitive type,
    // and the hasTheme member adds the name of its list type.
    for (const auto& member : ProfileLayout::Members) {
        if (member.type == NrbfBinaryType::Primitive) out.primitive(member.primitive);
        if (member.type == NrbfBinaryType::SystemClass)
            out.string(ProfileLayout::listTypeName(member.primitive));
    }
    out.int32(LibraryId);
}

void reference(NrbfWriter& out, std::int32_t id) {
    out.record(NrbfRecord::MemberReference);
    out.int32(id);
}

// Written by hand in the order of ProfileLayout::Members. Swapping two lines, or adding a member
// in only one of the two places, would make a reader take later bytes for the wrong member.
void profileValues(NrbfWriter& out, const Profile& p) {
    out.record(NrbfRecord::ObjectString);
    out.int32(VersionId);
    out.string(p.Version);
    out.boolean(p.first);
    out.boolean(p.hasAcceptedPrivacyPolicy);
    out.int32(p.Finger);
    out.boolean(p.hasAds);
    out.uint32(p.Money);
    out.uint64(p.lastFreeCoins.raw());
    out.uint32(p.MoneyCollected);
    out.uint32(p.MoneyBought);
    out.uint32(p.ExtractionBoost);
    out.uint32(p.Shield);
    out.uint32(p.WeaponSlower);
    out.int32(p.NumberOfThemes);
    // The first list stands apart from the other nine because currentTheme is stored between them.
    reference(out, FirstListId);
    out.int32(p.currentTheme());
    for (std::int32_t list = 1; list < ListCount; ++list) reference(out, FirstListId + list);
}

// The first list of an element type carries the list layout; later ones point back at it.
void listObjects(NrbfWriter& out, const std::array<StoredList, ListCount>& lists) {
    // Maps an element type to the id of the list that carried its layout. BestScore (id 5) is the
    // first UInt32 list, so ResourceExtracted (id 6) is written as a short record pointing at 5.
    std::map<NrbfPrimitive, std::int32_t> layoutOwner;
    for (std::int32_t index = 0; index < ListCount; ++index) {
        const StoredList& list = lists[static_cast<std::size_t>(index)];
        const std::int32_t id = FirstListId + index;
        const auto owner = layoutOwner.find(list.element);
        if (owner == layoutOwner.end()) {
            layoutOwner.emplace(list.element, id);
            out.record(NrbfRecord::SystemClassWithMembersAndTypes);
            out.int32(id);
            out.string(ProfileLayout::listTypeName(list.element));
            out.int32(3);
            out.string(ProfileLayout::ListItems);
            out.string(ProfileLayout::ListSize);
            out.string(ProfileLayout::ListVersion);
            out.binaryType(NrbfBinaryType::PrimitiveArray);
            out.binaryType(NrbfBinaryType::Primitive);
            out.binaryType(NrbfBinaryType::Primitive);
            // Type details for the three members in the order just named: the array's element
            // type, then Int32 for the size and for the change counter.
            out.primitive(list.element);
            out.primitive(NrbfPrimitive::Int32);
            out.primitive(NrbfPrimitive::Int32);
        } else {
            out.record(NrbfRecord::ClassWithId);
            out.int32(id);
            out.int32(owner->second);
        }
        const auto size = static_cast<std::int32_t>(list.values.size());
        reference(out, FirstArrayId + index);
        out.int32(size);
        // The lists are filled one element per world and then only changed in place, which the
        // change counter does not track; it is never read back.
        out.int32(size);
    }
}

void elementArrays(NrbfWriter& out, const std::array<StoredList, ListCount>& lists) {
    for (std::int32_t index = 0; index < ListCount; ++index) {
        const StoredList& list = lists[static_cast<std::size_t>(index)];
        // The array is written at its full capacity, not at the list's size. Three values give
        // four slots, the last holding zero, and the size in the list object tells how many count.
        const std::size_t capacity = ProfileWriter::capacityFor(list.values.size());
        out.record(NrbfRecord::ArraySinglePrimitive);
        out.int32(FirstArrayId + index);
        out.int32(static_cast<std::int32_t>(capacity));
        out.primitive(list.element);
        for (std::size_t slot = 0; slot < capacity; ++slot) {
            const std::uint64_t value = slot < list.values.size() ? list.values[slot] : 0;
            switch (list.element) {
                case NrbfPrimitive::Boolean:
                    out.boolean(value != 0);
                    break;
                case NrbfPrimitive::UInt64:
                    out.uint64(value);
                    break;
                default:
                    // Narrowing loses nothing, as these values were widened from 32-bit elements.
                    out.uint32(static_cast<std::uint32_t>(value));
                    break;
            }
        }
    }
}

}  // namespace

// Follows the growth of a .NET List: nothing for an empty list, then 4, doubling until the count
// fits. A count of 4 gives 4, 5 gives 8 and 9 gives 16.
std::size_t ProfileWriter::capacityFor(std::size_t count) {
    if (count == 0) return 0;
    std::size_t capacity = 4;
    while (capacity < count) capacity *= 2;
    return capacity;
}

std::vector<std::uint8_t> ProfileWriter::write(const Profile& profile) {
    NrbfWriter out;
    const auto lists = listsOf(profile);
    header(out);
    profileClass(out);
    profileValues(out, profile);
    listObjects(out, lists);
    elementArrays(out, lists);
    out.record(NrbfRecord::MessageEnd);
    return out.take();
}

}  // namespace holdfast
