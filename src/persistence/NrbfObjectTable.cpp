/*
 * Decodes a binary record stream into a table of class objects, primitive arrays and texts keyed
 * by id, which callers query through classObject, array, text and member. Parser does the
 * decoding: run reads the header, passes each record to its handler and checks references last.
 * Errors live in the reader, so handlers test failed() before acting on what they read. The
 * outcome is a whole table or an error, never a partial table.
 */
#include "persistence/NrbfObjectTable.h"

#include <set>

#include "persistence/NrbfReader.h"

namespace holdfast {

// Reads records one after the other until the message end. Nested objects are only ever named by
// reference, so the reader never recurses; every loop consumes bytes or stops at the first failure.
class NrbfObjectTable::Parser {
public:
    explicit Parser(std::span<const std::uint8_t> bytes) : in_(bytes) {}

    ReadResult<NrbfObjectTable> run() {
        header();
        bool ended = false;
        while (!in_.failed() && !ended) {
            const auto type = static_cast<NrbfRecord>(in_.byte());
            // After a failed read the byte means nothing and must not be taken for a record type.
            if (in_.failed()) break;
            ended = type == NrbfRecord::MessageEnd;
            if (!ended) record(type);
        }
        if (!in_.failed() && in_.remaining() > 0) in_.fail("bytes after the end of the stream");
        if (!in_.failed()) checkReferences();
        if (in_.failed()) return ReadResult<NrbfObjectTable>::failure(in_.error());
        // Moves the table out of the parser, so run works once per instance.
        return std::move(table_);
    }

private:
    void header() {
        if (static_cast<NrbfRecord>(in_.byte()) != NrbfRecord::StreamHeader && !in_.failed())
            in_.fail("the stream does not start with a header");
        // Checked only in checkReferences, since the root object itself comes later in the stream.
        table_.rootId_ = in_.int32();
        in_.int32();  // header id, unused
        const std::int32_t major = in_.int32();
        const std::int32_t minor = in_.int32();
        if (!in_.failed() && (major != 1 || minor != 0))
            in_.fail("format version " + std::to_string(major) + "." + std::to_string(minor));
    }

    void record(NrbfRecord type) {
        // Null and reference records are accepted only as member values, in value(); at this level
        // they fail as unsupported.
        switch (type) {
            case NrbfRecord::Library:
                return library();
            case NrbfRecord::ClassWithMembersAndTypes:
                return classWithTypes(true);
            case NrbfRecord::SystemClassWithMembersAndTypes:
                return classWithTypes(false);
            case NrbfRecord::ClassWithId:
                return classWithId();
            case NrbfRecord::ObjectString:
                return objectString();
            case NrbfRecord::ArraySinglePrimitive:
                return primitiveArray();
            default:
                in_.fail("record type " + std::to_string(static_cast<int>(type)) + " is not supported");
        }
    }

    void library() {
        const std::int32_t id = in_.int32();
        in_.string(MaxTextBytes);  // the library's name says nothing the reader needs
        // Library ids have their own set, so a library and an object may share a number.
        if (!in_.failed() && !libraries_.insert(id).second) in_.fail("library id repeated");
    }

    void classWithTypes(bool hasLibrary) {
        const std::int32_t id = in_.int32();
        Layout layout;
        layout.className = in_.string(MaxTextBytes);
        memberNames(layout);
        memberTypes(layout);
        if (hasLibrary) {
            // The library record must come before any class that names it.
            const std::int32_t libraryId = in_.int32();
            if (!in_.failed() && !libraries_.contains(libraryId)) in_.fail("class of an unknown library");
        }
        if (in_.failed() || !claim(id)) return;
        // Stored before the values are read, because values() finds the layout by its index.
        table_.layouts_.push_back(std::move(layout));
        values(id, table_.layouts_.size() - 1);
    }

    void classWithId() {
        const std::int32_t id = in_.int32();
        const std::int32_t layoutOwner = in_.int32();
        if (in_.failed()) return;
        // The owner must already have been read: without its layout the number and types of the
        // values that follow are unknown. If object 5 uses layout 0, a record for object 9 naming
        // 5 uses layout 0 too. The id of a text or an array gives null here and fails as well.
        const ClassObject* owner = table_.classObject(layoutOwner);
        if (owner == nullptr) return in_.fail("class layout taken from an unknown object");
        const std::size_t layout = owner->layout;
        if (claim(id)) values(id, layout);
    }

    // Inline texts call the other overload, as value() needs the id for its reference too.
    void objectString() { objectString(in_.int32()); }

    void objectString(std::int32_t id) {
        std::string text = in_.string(MaxTextBytes);
        if (!in_.failed() && claim(id)) table_.objects_.emplace(id, std::move(text));
    }

    void primitiveArray() {
        const std::int32_t id = in_.int32();
        const std::int32_t length = in_.int32();
        const auto element = static_cast<NrbfPrimitive>(in_.byte());
        if (in_.failed()) return;
        // Width 0 marks a type without a supported fixed size, whose payload length could not be
        // worked out.
        const std::size_t width = fixedSizeOf(element);
        if (width == 0) return in_.fail("array of an unsupported element type");
        if (length < 0 || static_cast<std::size_t>(length) > MaxArrayLength)
            return in_.fail("array length " + std::to_string(length));
        // The length limit above bounds this product; 3 elements of 4 bytes take 12.
        const auto payload = in_.take(static_cast<std::size_t>(length) * width);
        if (in_.failed() || !claim(id)) return;
        table_.objects_.emplace(
            id, Array{element, static_cast<std::size_t>(length), {payload.begin(), payload.end()}});
    }

    void memberNames(Layout& layout) {
        const std::int32_t count = in_.int32();
        if (in_.failed()) return;
        // Each member takes at least a name byte and a type byte.
        if (count < 0 || static_cast<std::size_t>(count) > MaxMembers ||
            static_cast<std::size_t>(count) * 2 > in_.remaining())
            return in_.fail("member count " + std::to_string(count));
        // The checks above tie this allocation to the input: with 10 bytes left, a count of 6
        // fails because it needs 12.
        layout.members.resize(static_cast<std::size_t>(count));
        for (Member& member : layout.members) member.name = in_.string(MaxTextBytes);
    }

    void memberTypes(Layout& layout) {
        for (Member& member : layout.members) {
            const std::uint8_t type = in_.byte();
            if (type > static_cast<std::uint8_t>(NrbfBinaryType::PrimitiveArray) && !in_.failed())
                in_.fail("binary type " + std::to_string(type));
            member.type = static_cast<NrbfBinaryType>(type);
        }
        // A second pass, because the type bytes of all members come before the additional
        // information of the first.
        for (Member& member : layout.members) additionalInfo(member);
    }

    void additionalInfo(Member& member) {
        switch (member.type) {
            case NrbfBinaryType::Primitive:
            case NrbfBinaryType::PrimitiveArray:
                member.primitive = static_cast<NrbfPrimitive>(in_.byte());
                if (!in_.failed() && fixedSizeOf(member.primitive) == 0)
                    in_.fail("member " + member.name + " of an unsupported primitive type");
                return;
            case NrbfBinaryType::SystemClass:
                // Read only to move past it; the values after it would be misread otherwise.
                in_.string(MaxTextBytes);
                return;
            case NrbfBinaryType::Class:
                in_.string(MaxTextBytes);
                in_.int32();
                return;
            default:
                return;
        }
    }

    // Registers a new object id; fails on a repeated, non-positive id or too many objects.
    bool claim(std::int32_t id) {
        if (id <= 0)
            in_.fail("object id " + std::to_string(id));
        else if (table_.objects_.size() >= MaxObjects)
            in_.fail("too many objects");
        else if (table_.objects_.contains(id))
            in_.fail("object id " + std::to_string(id) + " repeated");
        // Also false after an earlier failure. The id is only checked here; the caller adds the
        // object.
        return !in_.failed();
    }

    // The object is registered before its values so an inline text cannot take its id.
    void values(std::int32_t id, std::size_t layoutIndex) {
        const std::size_t count = table_.layouts_[layoutIndex].members.size();
        // Summed over the whole stream, since many short records can reuse one large layout and
        // the limit per class does not bound their total.
        valueCount_ += count;
        if (valueCount_ > MaxValues) return in_.fail("too many member values");
        // This reference is held while inline texts are added to objects_, so that container must
        // keep references valid across insertions.
        auto& object =
            std::get<ClassObject>(table_.objects_.emplace(id, ClassObject{layoutIndex, {}}).first->second);
        object.values.reserve(count);
        for (std::size_t i = 0; i < count && !in_.failed(); ++i)
            object.values.push_back(value(table_.layouts_[layoutIndex].members[i]));
    }

    Value value(const Member& member) {
        // Primitive values are bare bytes of the declared width; any other member starts with a
        // record type byte.
        if (member.type == NrbfBinaryType::Primitive)
            return {Value::Kind::Primitive, in_.littleEndian(fixedSizeOf(member.primitive)), 0};
        const auto record = static_cast<NrbfRecord>(in_.byte());
        if (in_.failed()) return {};
        switch (record) {
            case NrbfRecord::MemberReference:
                return reference(in_.int32());
            case NrbfRecord::ObjectNull:
                return {};
            case NrbfRecord::ObjectString:
                if (member.type == NrbfBinaryType::String || member.type == NrbfBinaryType::Object) {
                    const std::int32_t id = in_.int32();
                    // An inline text becomes an object of its own and the member a reference to
                    // it, just as if the text had been a separate record.
                    objectString(id);
                    return reference(id);
                }
                break;
            default:
                break;
        }
        in_.fail("member " + member.name + " holds an unsupported record");
        return {};
    }

    Value reference(std::int32_t id) {
        // Collected for checkReferences, because the target may come later in the stream.
        references_.push_back(id);
        return {Value::Kind::Reference, 0, id};
    }

    void checkReferences() {
        for (const std::int32_t id : references_)
            if (!table_.objects_.contains(id))
                return in_.fail("reference to missing object " + std::to_string(id));
        if (table_.classObject(table_.rootId_) == nullptr) in_.fail("the root is not a class object");
    }

    NrbfReader in_;
    NrbfObjectTable table_;
    std::set<std::int32_t> libraries_;
    std::vector<std::int32_t> references_;
    std::size_t valueCount_ = 0;
};

ReadResult<NrbfObjectTable> NrbfObjectTable::parse(std::span<const std::uint8_t> bytes) {
    return Parser(bytes).run();
}

std::uint64_t NrbfObjectTable::Array::at(std::size_t index) const {
    const std::size_t width = fixedSizeOf(element);
    std::uint64_t value = 0;
    // Little-endian: 2C 01 00 00 gives 300. Each byte is widened before the shift, as int is too
    // narrow for the upper bytes of an 8-byte element. Signs are not extended, so FF FF FF FF
    // gives 4294967295. The index must lie within the array.
    for (std::size_t i = 0; i < width; ++i) value |= std::uint64_t{payload[index * width + i]} << (8 * i);
    return value;
}

template <class T>
const T* NrbfObjectTable::find(std::int32_t id) const {
    const auto found = objects_.find(id);
    // Null both for an unknown id and for an object of another kind, so callers can test an id's
    // kind by asking.
    return found == objects_.end() ? nullptr : std::get_if<T>(&found->second);
}

const NrbfObjectTable::ClassObject* NrbfObjectTable::classObject(std::int32_t id) const {
    return find<ClassObject>(id);
}

const NrbfObjectTable::Array* NrbfObjectTable::array(std::int32_t id) const {
    return find<Array>(id);
}

const std::string* NrbfObjectTable::text(std::int32_t id) const {
    return find<std::string>(id);
}

std::optional<NrbfObjectTable::MemberValue> NrbfObjectTable::member(const ClassObject& object,
                                                                    std::string_view name) const {
    const Layout& layout = layoutOf(object);
    // Names and values match by position, and the first member of that name wins.
    for (std::size_t i = 0; i < layout.members.size() && i < object.values.size(); ++i)
        if (layout.members[i].name == name) return MemberValue{layout.members[i], object.values[i]};
    return std::nullopt;
}

}  // namespace holdfast
