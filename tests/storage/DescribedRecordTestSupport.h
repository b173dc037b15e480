#pragma once
// The round trip every described record of the tag database file must pass, derived from the
// record's own description: one object of a unit gets, field by field, a value other than the
// one it starts with (every word of a word field reachable, masks with both words non-zero,
// 64-bit values near the ends of the range); it is written, read into a fresh database and
// compared field by field. A field that the reader forces compares with its forced value.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "storage/StorageTestSupport.h"
#include "storage/TagRecordDescription.h"

namespace storagetest {

// A value for the slot that differs from the one it holds; k tells the fields apart.
inline void SetOtherValue(const TagFieldCore& field, const TagFieldSlot& slot, int k) {
    const std::int64_t current = slot.GetInt();
    switch (field.encoding) {
        case TagEncoding::Int: slot.SetInt(current + 1 + k); break;
        case TagEncoding::Int64: slot.SetInt(INT64_MIN + 1 + k); break;
        case TagEncoding::Hex:
        case TagEncoding::Hex8: slot.SetInt(0x80000000u + static_cast<std::uint32_t>(k) + 1); break;
        case TagEncoding::Mask64: slot.SetInt(static_cast<std::int64_t>(0x8000000100000000u + std::uint64_t(k) + 1)); break;
        // Small enough that six decimals would write 0.000000.
        case TagEncoding::Fixed: slot.SetFloat(std::ldexp(1000.25 + k, -40)); break;
        case TagEncoding::Text: slot.Text() = "text " + std::to_string(k); break;
        case TagEncoding::Ipv4: slot.SetInt(0x0A000001 + k); break;
        case TagEncoding::HexBytes:
            slot.Bytes() = {0x0D, 0x0A, static_cast<std::uint8_t>(k), 0x7F};
            break;
        case TagEncoding::Words: {
            // The first value (of the words, then the other value) that the slot does not hold.
            std::int64_t value = field.words->otherValue;
            for (const TagWord& w : field.words->words)
                if (w.value != current) {
                    value = w.value;
                    break;
                }
            slot.SetInt(value);
            break;
        }
    }
}

// Whether two slots of the same field hold the same value.
inline std::string SlotText(const TagFieldSlot& slot) {
    switch (slot.GetType()) {
        case TagFieldSlot::Type::Text: return "\"" + slot.Text() + "\"";
        case TagFieldSlot::Type::Bytes4: {
            std::string s;
            for (auto b : slot.Bytes()) s += std::to_string(b) + " ";
            return s;
        }
        case TagFieldSlot::Type::Float: {
            // Every bit of the float.
            char text[64];
            std::snprintf(text, sizeof text, "%a", slot.GetFloat());
            return text;
        }
        default: return std::to_string(slot.GetInt());
    }
}

// The field's value of the object as a text, forced fields as their forced value.
template <class Object>
std::string FieldText(const TagField<Object>& field, Object& object) {
    if (field.slot) return SlotText(field.slot(object));
    return std::to_string(field.get(object));
}

// Writes a unit with one object of every field changed, reads it back and compares; also
// checks the object count, owner and index, and that the report stays empty.
template <class Object>
void ExpectRoundTrip(const TagRecordDescription<Object>& record, int index = 3) {
    SCOPED_TRACE(std::string(record.Keyword()));
    OpenDatabase written;
    auto unit = written.AddUnit<TlvDigitalAnalogIoUnit>("Unit_A", 0x800000, 8, "10.0.0.1");
    std::unique_ptr<Object> object = record.Make(unit->GetId(), index);
    int k = 0;
    for (const TagField<Object>& field : record.Fields()) {
        if (field.slot) {
            SetOtherValue(field, field.slot(*object), k);
        } else {
            std::int64_t value = field.get(*object);
            SetOtherValue(field, TagFieldSlot(value), k);
            field.set(*object, value);
        }
        ++k;
    }
    Object expected(*object);
    for (const TagField<Object>& field : record.Fields())
        if (field.forced) {
            // What the reader makes of the field.
            const TagFieldSlot slot = field.slot(expected);
            if (slot.GetType() == TagFieldSlot::Type::Float)
                slot.SetFloat(field.defaultFloat);
            else
                slot.SetInt(field.defaultInt);
        }
    if (record.Options().afterRead) record.Options().afterRead(expected);
    written.storage.Objects<Object>().Add(std::move(object));
    std::string text, reason;
    ASSERT_EQ(WriteTagDatabaseText(written.model, text, &reason), 1) << reason;

    OpenDatabase read;
    std::string report;
    testsupport::ScratchFolder folder;
    folder.Write("in.vnx", text);
    EXPECT_EQ(ReadTagDatabaseFile(read.model, (folder.Path() / "in.vnx").string(), &report, nullptr), 0) << report;
    const auto& entries = read.storage.Objects<Object>().Entries();
    ASSERT_EQ(entries.size(), 1u) << text;
    Object& back = *entries[0];
    EXPECT_EQ(OwnerUnitIdOf(back), read.Unit("Unit_A")->GetId());
    EXPECT_EQ(record.IndexOf(back), record.IndexOf(expected));
    int n = 0;
    for (const TagField<Object>& field : record.Fields()) {
        EXPECT_EQ(FieldText(field, back), FieldText(field, expected)) << "field " << n << " of " << text;
        ++n;
    }
}

}  // namespace storagetest
