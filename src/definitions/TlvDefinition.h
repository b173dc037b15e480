#pragma once
// Definitions: read-only records of the definition files (unit types, modules, digital
// features, events, reactions, type-mask identifiers), made once at start-up, and the list
// that owns the definitions of one file and loads them.

#include <cstdint>
#include <memory>

#include "definitions/TlvRecordFields.h"
#include "framework/text/TlvFileName.h"
#include "framework/objects/TlvSelkinObjectList.h"
#include "framework/objects/TlvTypeMask.h"

class TlvDefinition : public TlvSelkinObject {
    TLV_DECLARE_CLASS(TlvDefinition)

public:
    TlvDefinition() = default;
    // A copy is a whole definition of the same class (list clones rely on it).
    TlvDefinition(const TlvDefinition&) = default;
    // Nothing assigns one definition to another.
    TlvDefinition& operator=(const TlvDefinition&) = delete;

    // A hexadecimal code; only the I/O unit type records carry one, 0 elsewhere.
    std::uint32_t GetCode() const noexcept { return m_code; }
    void SetCode(std::uint32_t code) noexcept { m_code = code; }

    // Reads one record from the current position of the file into this object: 1 when the
    // record was complete, 0 otherwise (the fields read so far stay set). The base reads nothing.
    virtual int ReadFromFile(TlvDefinitionFile& file);

protected:
    // A mask holding the bits in one of its first wordCount words, the others 0; false (mask
    // unchanged) for an index outside them.
    static bool MaskWithWord(int wordIndex, std::uint32_t bits, int wordCount, TlvTypeMask& mask) noexcept;
    // The next field of the record as the definition's id (decimal) or name (text).
    bool ReadIdField(TlvRecordFields& fields);
    bool ReadNameField(TlvRecordFields& fields, std::string_view delimiters = ",");
    // A word index field (decimal) and a bits field (hex) as MaskWithWord makes them into a
    // mask: false when a field is missing or the index is outside the first wordCount words.
    static bool ReadWordMask(TlvRecordFields& fields, int wordCount, TlvTypeMask& mask);

private:
    std::uint32_t m_code = 0;
};

// Receives the rows of a name list (a combo box of the user interface): returns the row added.
class TlvDefinitionNameSink {
public:
    virtual ~TlvDefinitionNameSink() = default;
    virtual int AddName(const TlvTalvaneString& name) = 0;
    virtual void SetItemData(int row, TlvDefinition* definition) = 0;
};

// The definitions of one file, in file order (sort mode 0). The list owns them.
template <typename T>
class TlvDefinitionList : public TlvSelkinObjectList<T> {
    static_assert(std::is_base_of_v<TlvDefinition, T>);

public:
    TlvDefinitionList() : TlvSelkinObjectList<T>(0) {}

    // Reads the file named by the path and appends its records: 1 when the whole file was
    // read, 0 otherwise. Records read before a failure stay in the list. The file is found
    // whatever the case of its name on disk; the header of the I/O unit type file is skipped
    // when the path's file name is exactly "morvboards.def".
    int Load(const TlvFileName& path) {
        TlvDefinitionFile file(path.str());
        if (!file.IsOpen()) return 0;
        if (path.GetFileName() == "morvboards.def" && !SkipUnitTypeHeader(file)) return 0;
        int count = 0;
        if (!file.ReadInt(count)) return 0;
        for (int i = 0; i < count; ++i) {
            std::unique_ptr<T> definition = NewDefinition();
            if (definition->ReadFromFile(file) == 0) return 0;
            this->Add(std::move(definition));
        }
        return 1;
    }

    // Adds every definition's name to the sink with the definition as its row's data, walking
    // from the first (the stored position moves); the count added as a 16-bit number.
    std::uint16_t FillComboWithObjectNames(TlvDefinitionNameSink& combo) {
        std::uint16_t added = 0;
        for (T* d = this->GetFirstObject(); d != nullptr; d = this->GetNextObject()) {
            combo.SetItemData(combo.AddName(d->GetName()), d);
            ++added;
        }
        return added;
    }

protected:
    // A new definition with its constructor's defaults.
    virtual std::unique_ptr<T> NewDefinition() const { return std::make_unique<T>(); }

private:
    // The interface-name header: a count, then that many words.
    static bool SkipUnitTypeHeader(TlvDefinitionFile& file) {
        int words = 0;
        if (!file.ReadInt(words)) return false;
        std::string word;
        for (int i = 0; i < words; ++i)
            if (!file.ReadWord(word)) return false;
        file.SkipWhiteSpace();
        return true;
    }
};
