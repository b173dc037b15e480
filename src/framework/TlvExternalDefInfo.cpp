/*
 * Serializes an external definition reference made of a file name, a number and a 64-bit file
 * time, followed by the item part. A load commits the fields only after a successful read.
 */
#include "framework/TlvExternalDefInfo.h"

#include <sys/stat.h>

#include "framework/TlvArchive.h"

TLV_IMPLEMENT_SERIAL(TlvExternalDefInfo, TlvSelkinItem, 3)

std::unique_ptr<TlvSelkinItem> TlvExternalDefInfo::CloneItem() const {
    return std::make_unique<TlvExternalDefInfo>(*this);
}

// The time is stored as two dwords, low half first. For example, 0x100000002 is written as 2 and
// then 1.
void TlvExternalDefInfo::WriteTime(TlvArchiveWriter& w, std::int64_t time) {
    const auto v = static_cast<std::uint64_t>(time);
    w.WriteDword(static_cast<std::uint32_t>(v));
    w.WriteDword(static_cast<std::uint32_t>(v >> 32));
}

std::int64_t TlvExternalDefInfo::ReadTime(TlvArchiveReader& r) {
    const std::uint64_t low = r.ReadDword();
    const std::uint64_t high = r.ReadDword();
    return static_cast<std::int64_t>(low | (high << 32));
}

// On load, a class tag other than the expected one ends the read and leaves the object unchanged.
void TlvExternalDefInfo::SerializeExternalPart(TlvArchive& ar) {
    if (ar.IsStoring()) {
        ar.Writer().WriteClass(TlvExternalDefInfo::StaticClass());
    } else if (ar.Reader().ReadClass(TlvExternalDefInfo::StaticClass()) == nullptr) {
        return;
    }
    TlvExternalDefInfo::Serialize(ar);
}

void TlvExternalDefInfo::Serialize(TlvArchive& ar) {
    if (ar.IsStoring()) {
        // The time is refreshed from the file system only for a user-chosen, non-empty name. If
        // stat fails, the old time is kept.
        if (m_fileChosenByUser && !m_fileName.IsEmpty()) {
            struct stat st {};
            if (::stat(m_fileName.c_str(), &st) == 0) m_fileTime = static_cast<std::int64_t>(st.st_mtime);
        }
        auto& w = ar.Writer();
        w.WriteString(m_fileName);
        w.WriteInt32(m_number);
        WriteTime(w, m_fileTime);
        SerializeItemPart(ar);
        return;
    }
    auto& r = ar.Reader();
    const int schema = r.GetObjectSchema();
    TlvFileName fileName = r.ReadString();
    const std::int32_t number = r.ReadInt32();
    // Archives with schema 2 or lower carry no time, so the current time is kept. Fields are read
    // into locals and assigned only after both parts read without error.
    std::int64_t fileTime = m_fileTime;
    if (schema > 2) fileTime = ReadTime(r);
    if (!r.IsOk()) return;
    SerializeItemPart(ar);
    if (!r.IsOk()) return;
    m_fileName = std::move(fileName);
    m_number = number;
    m_fileTime = fileTime;
    // After a load the name counts as not chosen by the user, so the next store writes the loaded
    // time without consulting the file.
    m_fileChosenByUser = false;
}
