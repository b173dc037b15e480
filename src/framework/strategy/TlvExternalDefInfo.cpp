/*
 * Stores and loads an external definition reference. When storing, a name the user chose first has
 * its modification time refreshed from the file system. Loading reads into locals and commits them
 * only after the reader and the item part both succeed, then clears the user-chosen flag.
 */
#include "framework/strategy/TlvExternalDefInfo.h"

#include <sys/stat.h>

#include "framework/archive/TlvArchive.h"

TLV_IMPLEMENT_SERIAL(TlvExternalDefInfo, TlvSelkinItem, 3)

std::unique_ptr<TlvSelkinItem> TlvExternalDefInfo::CloneItem() const {
    return std::make_unique<TlvExternalDefInfo>(*this);
}

void TlvExternalDefInfo::SerializeExternalPart(TlvArchive& ar) { SerializeWithClass<TlvExternalDefInfo>(ar, *this); }

void TlvExternalDefInfo::Serialize(TlvArchive& ar) {
    if (ar.IsStoring()) {
        if (m_fileChosenByUser && !m_fileName.IsEmpty()) {
            struct stat st {};
            // A failed stat, for example on a missing file, leaves the earlier time in place.
            if (::stat(m_fileName.c_str(), &st) == 0) m_fileTime = static_cast<std::int64_t>(st.st_mtime);
        }
        auto& w = ar.Writer();
        w.WriteString(m_fileName);
        w.WriteInt32(m_number);
        w.WriteInt64(m_fileTime);
        SerializeItemPart(ar);
        return;
    }
    auto& r = ar.Reader();
    const int schema = r.GetObjectSchema();
    TlvFileName fileName = r.ReadString();
    const std::int32_t number = r.ReadInt32();
    std::int64_t fileTime = m_fileTime;
    // Older schemas keep the current time instead of reading one.
    if (schema > 2) fileTime = r.ReadInt64();
    if (!r.IsOk()) return;
    SerializeItemPart(ar);
    if (!r.IsOk()) return;
    m_fileName = std::move(fileName);
    m_number = number;
    m_fileTime = fileTime;
    m_fileChosenByUser = false;
}
