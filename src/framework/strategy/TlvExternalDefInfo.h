#pragma once
// An item that refers to an external definition file by name, with a number and the file's
// last modification time.

#include <cstdint>

#include "framework/text/TlvFileName.h"
#include "framework/objects/TlvSelkinItem.h"

class TlvExternalDefInfo : public TlvSelkinItem {
    TLV_DECLARE_CLASS(TlvExternalDefInfo)

public:
    // Item mode 1, empty file name, number 0, file time 0.
    explicit TlvExternalDefInfo(const TlvAppContext* context = nullptr) : TlvSelkinItem(1, context) {}
    TlvExternalDefInfo(const TlvExternalDefInfo&) = default;
    TlvExternalDefInfo& operator=(const TlvExternalDefInfo&) = default;

    const TlvFileName& GetFileName() const noexcept { return m_fileName; }
    // A file the user chose: storing the object then takes the file's current modification
    // time. A name that came from an archive (pasted data) is never looked up.
    void SetFileName(const TlvFileName& fileName) {
        m_fileName = fileName;
        m_fileChosenByUser = true;
    }
    bool IsFileChosenByUser() const noexcept { return m_fileChosenByUser; }
    int GetNumber() const noexcept { return m_number; }
    void SetNumber(int number) noexcept { m_number = number; }
    // Seconds since 1970 (UTC).
    std::int64_t GetFileTime() const noexcept { return m_fileTime; }
    void SetFileTime(std::int64_t time) noexcept { m_fileTime = time; }

    std::unique_ptr<TlvSelkinItem> CloneItem() const override;
    // Schema 3: file name, number, file time, then the item part; schema 2 and below hold no
    // file time (it stays 0).
    void Serialize(TlvArchive& ar) override;

protected:
    // The class record of TlvExternalDefInfo and its part, after a derived class's fields.
    void SerializeExternalPart(TlvArchive& ar);

private:
    TlvFileName m_fileName;
    std::int32_t m_number = 0;
    std::int64_t m_fileTime = 0;
    bool m_fileChosenByUser = false;
};
