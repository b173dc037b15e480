/*
 * Builds the file's lines in one buffer and hands that buffer to the file in blocks. Each TagLine
 * appends its keyword and comma-led fields to the context's buffer and ends with CR LF, and then
 * the context may flush. A field that breaks its text rule records the save's first reason and
 * cuts the buffer back to where its line began. Once the save has failed, new lines append
 * nothing.
 */
#include "storage/TagWriteContext.h"

#include "framework/objects/TlvItemListsManager.h"
#include "framework/objects/TlvSelkinItemList.h"
#include "framework/util/NetworkUtils.h"
#include "model/CIoUnitData.h"
#include "model/IoUnitChecks.h"
#include "platform/AtomicFile.h"
#include "storage/TagFileModel.h"
#include "storage/TagTextCheck.h"
#include "storage/TagValueCodec.h"

namespace {

// LineDone flushes only at a line end and only once the buffer holds at least this many bytes. So
// every block but the last from Flush is at least this large and ends with a whole line.
constexpr std::size_t kFlushSize = 256 * 1024;

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

constexpr std::string_view kControlCharacter = "holds a control character";

}  // namespace

TagWriteContext::TagWriteContext(const TagFileModel& model, platform::AtomicFile* file) : m_model(model), m_file(file) {
    // Lines are appended piece by piece; a buffer that starts large grows (and is copied) seldom.
    m_out.reserve(kFlushSize + 4096);
}

void TagWriteContext::Fail(std::string_view itemKind, std::string_view itemName, std::string_view what) {
    // Only the first reason is kept; a later Fail leaves it unchanged.
    if (!m_reason.empty()) return;
    m_reason.append("Cannot save the ").append(itemKind).append(" \"").append(itemName).append("\": ").append(what).append(".");
}

const std::vector<const TlvSelkinItem*>& TagWriteContext::ItemsOfUnit(
    const TlvTypeMask& list, int unitId, std::optional<int> (*ownerOf)(const TlvSelkinItem&)) {
    const TlvItemListsManager* lists = m_model.Items().GetItemLists();
    const TlvSelkinItemList* items = lists ? lists->GetListForMask(list) : nullptr;
    if (!items) return m_noItems;
    // The map is keyed by the list's address. The first request for a list groups all of its items
    // by owner in one pass, so every later unit of that list costs one lookup. Items that ownerOf
    // gives no owner are left out.
    auto [at, added] = m_unitItems.try_emplace(items);
    if (added)
        for (const TlvSelkinItem* item : *items)
            if (const std::optional<int> owner = item ? ownerOf(*item) : std::nullopt) at->second[*owner].push_back(item);
    const auto unit = at->second.find(unitId);
    return unit == at->second.end() ? m_noItems : unit->second;
}

bool TagWriteContext::Flush() {
    if (!m_file || m_out.empty()) return true;
    const bool ok = m_file->Write(m_out);
    // The buffer is emptied even when Write refused bytes; only the return value reports that.
    m_out.clear();
    return ok;
}

void TagWriteContext::LineDone() {
    if (m_file && m_out.size() >= kFlushSize) Flush();
}

TagLine::TagLine(TagWriteContext& context, std::string_view keyword, std::string_view itemKind, std::string_view itemName)
    : m_context(context), m_itemKind(itemKind), m_itemName(itemName), m_start(context.Out().size()) {
    // After the save has failed, the line starts out ended, so its fields and End append nothing.
    if (m_context.Failed()) {
        m_ended = true;
        return;
    }
    m_context.Out().append(keyword);
}

TagLine& TagLine::Begin() {
    if (!m_ended) m_context.Out().push_back(',');
    return *this;
}

void TagLine::Fail(std::string_view field, std::string_view what) {
    if (m_ended) return;
    std::string text("its ");
    text.append(field).append(" ").append(what);
    m_context.Fail(m_itemKind, m_itemName, text);
    // Cutting back to m_start removes the keyword and every field already appended for this line.
    // No part of the line has been flushed, because LineDone runs only from End.
    m_context.Out().resize(m_start);
    m_ended = true;
}

void TagLine::End() {
    if (m_ended) return;
    // Set first so that a second End, from the destructor after an explicit call, adds no second
    // CR LF.
    m_ended = true;
    m_context.Out().append("\r\n");
    m_context.LineDone();
}

TagLine& TagLine::Int(std::int32_t value) {
    if (!m_ended) tagvalue::AppendInt(Begin().m_context.Out(), value);
    return *this;
}
TagLine& TagLine::Int64(std::int64_t value) {
    if (!m_ended) tagvalue::AppendInt64(Begin().m_context.Out(), value);
    return *this;
}
TagLine& TagLine::Hex(std::uint32_t value) {
    if (!m_ended) tagvalue::AppendHex(Begin().m_context.Out(), value);
    return *this;
}
TagLine& TagLine::HexLower(std::uint32_t value) {
    if (!m_ended) tagvalue::AppendHexLower(Begin().m_context.Out(), value);
    return *this;
}
TagLine& TagLine::Hex8(std::uint32_t value) {
    if (!m_ended) tagvalue::AppendHex8(Begin().m_context.Out(), value);
    return *this;
}
TagLine& TagLine::Hex64(std::uint64_t value) {
    if (!m_ended) tagvalue::AppendHex64(Begin().m_context.Out(), value);
    return *this;
}
TagLine& TagLine::Fixed(float value) {
    if (!m_ended) tagvalue::AppendFloatFixed(Begin().m_context.Out(), value);
    return *this;
}
TagLine& TagLine::Exponent(float value) {
    if (!m_ended) tagvalue::AppendFloatExponent(Begin().m_context.Out(), value);
    return *this;
}
TagLine& TagLine::Bool(bool value) { return Word(tagvalue::BoolWord(value)); }
TagLine& TagLine::Word(std::string_view word) {
    if (!m_ended) Begin().m_context.Out().append(word);
    return *this;
}

TagLine& TagLine::Label(std::string_view text, std::string_view field) {
    if (m_ended) return *this;
    if (HasLineBreak(text)) {
        Fail(field, "holds a line break");
        return *this;
    }
    if (HasControlCharacter(text)) {
        Fail(field, kControlCharacter);
        return *this;
    }
    std::string& out = Begin().m_context.Out();
    // An empty text is written as one blank, so this field never leaves two commas side by side.
    if (text.empty()) {
        out.push_back(' ');
        return *this;
    }
    const std::size_t at = out.size();
    out.append(text);
    // Only the appended range is rewritten, so "A,B" is written as "A B" and cannot split into two
    // fields.
    for (std::size_t i = at; i < out.size(); ++i)
        if (out[i] == ',') out[i] = ' ';
    return *this;
}

TagLine& TagLine::ItemName(std::string_view name, std::string_view field) {
    if (m_ended) return *this;
    if (!IsWritableItemName(name)) {
        Fail(field, "is empty, longer than 50 characters or holds a control character");
        return *this;
    }
    return Label(WrittenItemName(name), field);
}

std::string_view TagTextRefusal(TagTextKind kind, std::string_view text) {
    if (kind == TagTextKind::Unquoted) {
        // Unquoted texts get two extra checks before the common rule. For example, " pump" holds
        // no separator, but it is refused for its leading blank.
        if (text.find('"') != std::string_view::npos) return "holds a double quote";
        if (!text.empty() && (text.front() == ' ' || text.back() == ' ')) return "begins or ends with a blank";
    }
    // Quoted uses the rule that refuses '"', while Text and Unquoted use the one that refuses ','.
    // A separator outranks a control character.
    switch (tagtext::FaultOf(text, kind == TagTextKind::Quoted ? tagtext::Field::Quoted : tagtext::Field::Bare)) {
        case tagtext::Fault::None: return {};
        case tagtext::Fault::Separator:
            return kind == TagTextKind::Quoted ? "holds a double quote or a line break" : "holds a comma or a line break";
        case tagtext::Fault::ControlCharacter: return kControlCharacter;
    }
    return {};
}

TagLine& TagLine::Text(std::string_view text, std::string_view field) { return Checked(TagTextKind::Text, text, field); }

TagLine& TagLine::UnquotedText(std::string_view text, std::string_view field) {
    return Checked(TagTextKind::Unquoted, text, field);
}

TagLine& TagLine::Quoted(std::string_view text, std::string_view field) { return Checked(TagTextKind::Quoted, text, field); }

TagLine& TagLine::Checked(TagTextKind kind, std::string_view text, std::string_view field) {
    if (m_ended) return *this;
    if (const std::string_view refusal = TagTextRefusal(kind, text); !refusal.empty()) {
        Fail(field, refusal);
        return *this;
    }
    std::string& out = Begin().m_context.Out();
    // The text was checked to hold no quote, so the field ends exactly at the closing quote added
    // here.
    if (kind == TagTextKind::Quoted)
        out.append(1, '"').append(text).append(1, '"');
    else if (text.empty())
        out.push_back(' ');
    else
        out.append(text);
    return *this;
}

TagLine& TagLine::Ipv4(std::uint32_t address) { return Word(Ipv4ToText(address)); }
