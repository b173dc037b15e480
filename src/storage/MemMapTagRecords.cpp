/*
 * Reads and writes the four memory-map tag lines of the tag database file, each tag belonging to
 * the unit of the unit record before it. Reading picks the value type from the keyword, then
 * parses the address, a value of that type and a description, and adds the tag to the store only
 * once every field has been read. Writing walks the tags of one unit and picks the keyword back
 * from each tag's value type. A tag whose value type has no keyword fails the whole save.
 */
#include "storage/MemMapTagRecords.h"

#include <cstdio>
#include <memory>
#include <string>

#include "model/CVNXStorage.h"
#include "model/TlvIoUnit.h"
#include "model/TlvMemMapTag.h"
#include "storage/TagFileModel.h"
#include "storage/TagValueCodec.h"

namespace {

constexpr std::string_view kUnitKind = "I/O unit";

// Any keyword other than the three numeric ones gives a string tag, including "MEMMAPSTRING"
// itself.
int ValueTypeOf(std::string_view keyword) {
    if (keyword == "MEMMAPFLOAT") return TlvMemMapTag::kFloat;
    if (keyword == "MEMMAP4BYTE") return TlvMemMapTag::kInt32;
    if (keyword == "MEMMAP8BYTE") return TlvMemMapTag::kInt64;
    return TlvMemMapTag::kString;
}

// An empty keyword marks a value type the file cannot hold; the writer fails the save on it.
std::string_view KeywordOf(int valueType) {
    switch (valueType) {
        case TlvMemMapTag::kFloat: return "MEMMAPFLOAT";
        case TlvMemMapTag::kInt32: return "MEMMAP4BYTE";
        case TlvMemMapTag::kInt64: return "MEMMAP8BYTE";
        case TlvMemMapTag::kString: return "MEMMAPSTRING";
        default: return {};
    }
}

// Any 'x' anywhere in the token counts, so "0x1F" is hexadecimal and "31" is not.
bool IsHexadecimal(std::string_view token) { return token.find('x') != std::string_view::npos; }

}  // namespace

TagOutcome ReadMemMapTagRecord(TagReadContext& context) {
    const int unitId = context.State().currentUnitId;
    // Without a unit record before it, the line is skipped rather than failed.
    if (unitId == -1) return TagOutcome::Ignored;
    const int valueType = ValueTypeOf(context.Keyword());
    auto tag = std::make_unique<TlvMemMapTag>();
    tag->SetValueType(valueType);
    tag->SetIoUnitId(unitId);

    std::string_view token;
    if (!context.Next(token)) return TagOutcome::Failed;
    // The address is always read as hexadecimal, matching the writer's Hex8.
    tag->SetAddress(tagvalue::ReadHex(token));

    std::string text;
    switch (valueType) {
        case TlvMemMapTag::kFloat:
            if (!context.Next(token)) return TagOutcome::Failed;
            tag->SetFloatValue(static_cast<float>(tagvalue::ReadFloat(token)));
            break;
        case TlvMemMapTag::kInt32:
            if (!context.Next(token)) return TagOutcome::Failed;
            tag->SetIntValue(IsHexadecimal(token) ? static_cast<std::int32_t>(tagvalue::ReadHex(token))
                                                  : tagvalue::ReadInt(token));
            // The format follows the same test as the value, so a hexadecimal integer is written
            // back in hexadecimal.
            tag->SetDisplayFormat(IsHexadecimal(token) ? TlvMemMapTag::kHexadecimal : TlvMemMapTag::kDecimal);
            break;
        case TlvMemMapTag::kInt64: {
            if (!context.Next(token)) return TagOutcome::Failed;
            const auto value = static_cast<std::uint64_t>(tagvalue::ReadHex64(token));
            // The value is split into its low and high 32 bits, low first: 0x0000000100000002
            // gives 2 and 1.
            tag->SetInt64Value(static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(value >> 32));
            tag->SetDisplayFormat(IsHexadecimal(token) ? TlvMemMapTag::kHexadecimal : TlvMemMapTag::kDecimal);
            break;
        }
        default:
            if (!context.NextText(text)) return TagOutcome::Failed;
            tag->SetStringValue(TlvTalvaneString(std::move(text)));
            break;
    }
    // The description is required; without it the tag is dropped and the record fails.
    if (!context.NextText(text)) return TagOutcome::Failed;
    tag->SetDescription(TlvTalvaneString(std::move(text)));
    context.Model().storage->MemMapTags().Add(std::move(tag));
    return TagOutcome::Stored;
}

void WriteMemMapTagRecords(TagWriteContext& context, const TlvIoUnit& unit) {
    const auto& tags = context.Model().storage->MemMapTags();
    for (const int index : context.EntriesOfUnit(tags, unit.GetId())) {
        const auto& tag = tags.Entries()[static_cast<std::size_t>(index)];
        // Checked before each tag, so one failure stops every later line of the save.
        if (context.Failed()) return;
        const std::string_view keyword = KeywordOf(tag->GetValueType());
        if (keyword.empty()) {
            // Left out, the tag would be gone after the save without a word.
            char address[16];
            // For example, address 26 shows as "0x0000001A".
            std::snprintf(address, sizeof address, "0x%08X", tag->GetAddress());
            context.Fail("memory-map tag", address,
                         "its value type is none of the four the file knows (I/O unit \"" + unit.GetName().str() + "\")");
            return;
        }
        TagLine line(context, keyword, kUnitKind, unit.GetName().view());
        line.Hex8(tag->GetAddress());
        // Any format other than decimal is written in hexadecimal, which reading then takes back
        // as hexadecimal.
        const bool decimal = tag->GetDisplayFormat() == TlvMemMapTag::kDecimal;
        switch (tag->GetValueType()) {
            case TlvMemMapTag::kFloat: line.Fixed(tag->GetFloatValue()); break;
            case TlvMemMapTag::kInt32:
                if (decimal)
                    line.Int(tag->GetIntValue());
                else
                    line.Hex8(static_cast<std::uint32_t>(tag->GetIntValue()));
                break;
            case TlvMemMapTag::kInt64:
                if (decimal)
                    line.Int64(tag->GetInt64Value());
                else
                    line.Hex64(static_cast<std::uint64_t>(tag->GetInt64Value()));
                break;
            default: line.Text(tag->GetStringValue().view(), "string value"); break;
        }
        line.Label(tag->GetDescription().view(), "description");
    }
}
