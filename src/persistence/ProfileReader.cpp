/*
 * Turns the profile file's bytes into a Profile by parsing them into an object table and then
 * pulling out one member after another by its stored name. A small helper holds the table, the
 * root object and the first error, so the calls in read can follow one another with a single check
 * at the end. Scalars arrive as raw 64-bit values and are converted to the field's type. Lists
 * take two hops: from the member to a list object, and from there to its element array.
 */
#include "persistence/ProfileReader.h"

#include <string>
#include <string_view>
#include <type_traits>

#include "persistence/NrbfObjectTable.h"
#include "persistence/ProfileLayout.h"

namespace holdfast {
namespace {

using Table = NrbfObjectTable;

// Gives the stored type that a C++ type must have in the file. Anything but the three types named
// here maps to UInt64, so a field or list of a further type needs its own branch.
template <class T>
constexpr NrbfPrimitive primitiveOf() {
    if constexpr (std::is_same_v<T, bool>)
        return NrbfPrimitive::Boolean;
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return NrbfPrimitive::Int32;
    else if constexpr (std::is_same_v<T, std::uint32_t>)
        return NrbfPrimitive::UInt32;
    else
        return NrbfPrimitive::UInt64;
}

// The table hands over values as 64 bits. The cast keeps the low 32 for the 32-bit types, so
// 0xFFFFFFFF becomes -1 as an int32 and 4294967295 as a uint32.
template <class T>
T fromBits(std::uint64_t bits) {
    if constexpr (std::is_same_v<T, bool>)
        return bits != 0;
    else
        return static_cast<T>(bits);
}

// Reads the members of the profile object, keeping the first failure.
class MemberReader {
public:
    // Only references are kept, so the table and the profile object must outlive this reader.
    MemberReader(const Table& table, const Table::ClassObject& profile) : table_(table), profile_(profile) {}

    // The field's C++ type decides which stored type is accepted. `out` is assigned only once that
    // check has passed.
    template <class T>
    void primitive(std::string_view name, T& out) {
        std::uint64_t bits = 0;
        if (readBits(name, primitiveOf<T>(), bits)) out = fromBits<T>(bits);
    }

    void date(std::string_view name, DateTime& out) {
        std::uint64_t bits = 0;
        if (readBits(name, NrbfPrimitive::DateTime, bits)) out = DateTime::fromRaw(bits);
    }

    void text(std::string_view name, std::string& out) {
        const auto found = find(name);
        if (!found) return;
        const auto& [member, value] = *found;
        if (member.type != NrbfBinaryType::String && member.type != NrbfBinaryType::Object)
            return fail(name, "is not stored as a text");
        // A stored null is valid and empties the text, unlike an absent member, which leaves it
        // alone.
        if (value.kind == Table::Value::Kind::Null) {
            out.clear();
            return;
        }
        const std::string* stored = table_.text(value.reference);
        if (value.kind != Table::Value::Kind::Reference || stored == nullptr)
            return fail(name, "is not a text");
        out = *stored;
    }

    // All checks come before `out` is cleared, so a refused list leaves the old contents in place.
    template <class List>
    void list(std::string_view name, List& out) {
        using Element = typename List::value_type;
        const auto found = find(name);
        if (!found) return;
        const Table::ClassObject* list = referencedClass(found->value);
        if (list == nullptr) return fail(name, "is not a list object");
        const Table::Array* items = listItems(*list, primitiveOf<Element>());
        const auto size = listSize(*list);
        if (items == nullptr) return fail(name, "has no element array of the expected type");
        // The array may be longer than the list. With 8 slots, a size of 5 takes the first five
        // values and ignores the spare ones, while a size of 9 fails. This bound also keeps the
        // index below inside the array.
        if (!size || *size < 0 || static_cast<std::size_t>(*size) > items->length)
            return fail(name, "has a size outside its array");
        out.clear();
        for (std::size_t i = 0; i < static_cast<std::size_t>(*size); ++i)
            out.push_back(fromBits<Element>(items->at(i)));
    }

    const std::string& error() const { return error_; }

private:
    // After the first failure this finds nothing, so the remaining calls have no effect. An absent
    // member gives the same empty result but records no error.
    std::optional<Table::MemberValue> find(std::string_view name) const {
        return error_.empty() ? table_.member(profile_, name) : std::nullopt;
    }

    bool readBits(std::string_view name, NrbfPrimitive expected, std::uint64_t& bits) {
        const auto found = find(name);
        if (!found) return false;
        if (found->member.type != NrbfBinaryType::Primitive || found->member.primitive != expected) {
            fail(name, "is stored as another type");
            return false;
        }
        bits = found->value.bits;
        return true;
    }

    const Table::ClassObject* referencedClass(const Table::Value& value) const {
        return value.kind == Table::Value::Kind::Reference ? table_.classObject(value.reference) : nullptr;
    }

    // The element type is stored twice, in the list's member layout and in the array itself, and
    // both must match. Any mismatch gives null, which list reports as one failure.
    const Table::Array* listItems(const Table::ClassObject& list, NrbfPrimitive element) const {
        const auto items = table_.member(list, ProfileLayout::ListItems);
        if (!items || items->member.type != NrbfBinaryType::PrimitiveArray ||
            items->member.primitive != element || items->value.kind != Table::Value::Kind::Reference)
            return nullptr;
        const Table::Array* array = table_.array(items->value.reference);
        return array != nullptr && array->element == element ? array : nullptr;
    }

    // The cast restores the sign: stored bits of 0xFFFFFFFF give -1, which list then refuses.
    std::optional<std::int32_t> listSize(const Table::ClassObject& list) const {
        const auto size = table_.member(list, ProfileLayout::ListSize);
        if (!size || size->member.type != NrbfBinaryType::Primitive ||
            size->member.primitive != NrbfPrimitive::Int32)
            return std::nullopt;
        return static_cast<std::int32_t>(size->value.bits);
    }

    void fail(std::string_view name, std::string_view what) {
        if (error_.empty()) error_ = "member " + std::string(name) + " " + std::string(what);
    }

    const Table& table_;
    const Table::ClassObject& profile_;
    std::string error_;
};

}  // namespace

ReadResult<Profile> ProfileReader::read(std::span<const std::uint8_t> bytes) const {
    // Tested before parsing, so an oversized file costs no parsing work.
    if (bytes.size() > MaxFileBytes)
        return ReadResult<Profile>::failure("file of " + std::to_string(bytes.size()) + " bytes is too big");
    const auto table = Table::parse(bytes);
    if (!table) return ReadResult<Profile>::failure(table.error());
    const Table::ClassObject& root = *table->classObject(table->rootId());
    const std::string& className = table->layoutOf(root).className;
    if (className != ProfileLayout::ClassName)
        return ReadResult<Profile>::failure("the stored object is a " + className + ", not a Profile");

    Profile p;
    MemberReader in(*table, root);
    in.text("Version", p.Version);
    in.primitive("first", p.first);
    in.primitive("hasAcceptedPrivacyPolicy", p.hasAcceptedPrivacyPolicy);
    in.primitive("Finger", p.Finger);
    in.primitive("hasAds", p.hasAds);
    in.primitive("Money", p.Money);
    in.date("lastFreeCoins", p.lastFreeCoins);
    in.primitive("MoneyCollected", p.MoneyCollected);
    in.primitive("MoneyBought", p.MoneyBought);
    in.primitive("ExtractionBoost", p.ExtractionBoost);
    in.primitive("Shield", p.Shield);
    in.primitive("WeaponSlower", p.WeaponSlower);
    in.primitive("NumberOfThemes", p.NumberOfThemes);
    in.list("<hasTheme>k__BackingField", p.hasTheme());
    // This member is reached through a getter and a setter, so it is read into a local. Starting
    // from the present value means an absent member sets the same value again.
    std::int32_t currentTheme = p.currentTheme();
    in.primitive("<currentTheme>k__BackingField", currentTheme);
    p.currentTheme(currentTheme);
    in.list("<BestScore>k__BackingField", p.BestScore());
    in.list("<ResourceExtracted>k__BackingField", p.ResourceExtracted());
    in.list("<NumberOfGames>k__BackingField", p.NumberOfGames());
    in.list("<TimeInGame>k__BackingField", p.TimeInGame());
    in.list("<BlocksTouched>k__BackingField", p.BlocksTouched());
    in.list("<BlocksEmptied>k__BackingField", p.BlocksEmptied());
    in.list("<TimeOnBlock>k__BackingField", p.TimeOnBlock());
    in.list("<Death>k__BackingField", p.Death());
    in.list("<BoostersUsed>k__BackingField", p.BoostersUsed());
    // One check covers all the calls above. On failure the partly filled profile is dropped.
    if (!in.error().empty()) return ReadResult<Profile>::failure(in.error());
    return p;
}

}  // namespace holdfast
