#pragma once

#include <array>
#include <string_view>

#include "persistence/NrbfTypes.h"

namespace holdfast {

// How the profile file lays out a Profile: its class, its members in stored order and the fixed
// texts the writer puts in every file. The reader finds members by these names and ignores the
// library name and the list type names.
struct ProfileLayout {
    struct MemberSpec {
        std::string_view name;
        NrbfBinaryType type;
        NrbfPrimitive primitive;  // a primitive member's type, or a list's element type
    };

    static constexpr std::string_view ClassName = "Profile";
    // The display name of the game's code library, written in every file.
    static constexpr std::string_view LibraryName =
        "Holdfast, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
    static constexpr std::string_view BooleanListType =
        "System.Collections.Generic.List`1[[System.Boolean, mscorlib, Version=4.0.0.0, Culture=neutral, "
        "PublicKeyToken=b77a5c561934e089]]";
    static constexpr std::string_view UInt32ListType =
        "System.Collections.Generic.List`1[[System.UInt32, mscorlib, Version=4.0.0.0, Culture=neutral, "
        "PublicKeyToken=b77a5c561934e089]]";
    static constexpr std::string_view UInt64ListType =
        "System.Collections.Generic.List`1[[System.UInt64, mscorlib, Version=4.0.0.0, Culture=neutral, "
        "PublicKeyToken=b77a5c561934e089]]";

    // A list object's members: its storage array, its element count and its change counter.
    static constexpr std::string_view ListItems = "_items";
    static constexpr std::string_view ListSize = "_size";
    static constexpr std::string_view ListVersion = "_version";

    static constexpr std::string_view listTypeName(NrbfPrimitive element) {
        switch (element) {
            case NrbfPrimitive::Boolean:
                return BooleanListType;
            case NrbfPrimitive::UInt64:
                return UInt64ListType;
            default:
                return UInt32ListType;
        }
    }

    static constexpr std::array<MemberSpec, 24> Members{{
        {"Version", NrbfBinaryType::String, NrbfPrimitive::None},
        {"first", NrbfBinaryType::Primitive, NrbfPrimitive::Boolean},
        {"hasAcceptedPrivacyPolicy", NrbfBinaryType::Primitive, NrbfPrimitive::Boolean},
        {"Finger", NrbfBinaryType::Primitive, NrbfPrimitive::Int32},
        {"hasAds", NrbfBinaryType::Primitive, NrbfPrimitive::Boolean},
        {"Money", NrbfBinaryType::Primitive, NrbfPrimitive::UInt32},
        {"lastFreeCoins", NrbfBinaryType::Primitive, NrbfPrimitive::DateTime},
        {"MoneyCollected", NrbfBinaryType::Primitive, NrbfPrimitive::UInt32},
        {"MoneyBought", NrbfBinaryType::Primitive, NrbfPrimitive::UInt32},
        {"ExtractionBoost", NrbfBinaryType::Primitive, NrbfPrimitive::UInt32},
        {"Shield", NrbfBinaryType::Primitive, NrbfPrimitive::UInt32},
        {"WeaponSlower", NrbfBinaryType::Primitive, NrbfPrimitive::UInt32},
        {"NumberOfThemes", NrbfBinaryType::Primitive, NrbfPrimitive::Int32},
        {"<hasTheme>k__BackingField", NrbfBinaryType::SystemClass, NrbfPrimitive::Boolean},
        {"<currentTheme>k__BackingField", NrbfBinaryType::Primitive, NrbfPrimitive::Int32},
        {"<BestScore>k__BackingField", NrbfBinaryType::SystemClass, NrbfPrimitive::UInt32},
        {"<ResourceExtracted>k__BackingField", NrbfBinaryType::SystemClass, NrbfPrimitive::UInt32},
        {"<NumberOfGames>k__BackingField", NrbfBinaryType::SystemClass, NrbfPrimitive::UInt32},
        {"<TimeInGame>k__BackingField", NrbfBinaryType::SystemClass, NrbfPrimitive::UInt64},
        {"<BlocksTouched>k__BackingField", NrbfBinaryType::SystemClass, NrbfPrimitive::UInt32},
        {"<BlocksEmptied>k__BackingField", NrbfBinaryType::SystemClass, NrbfPrimitive::UInt32},
        {"<TimeOnBlock>k__BackingField", NrbfBinaryType::SystemClass, NrbfPrimitive::UInt64},
        {"<Death>k__BackingField", NrbfBinaryType::SystemClass, NrbfPrimitive::UInt32},
        {"<BoostersUsed>k__BackingField", NrbfBinaryType::SystemClass, NrbfPrimitive::UInt32},
    }};
};

}  // namespace holdfast
