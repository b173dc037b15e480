#pragma once
// Helpers for the tests of the strategy classes: storing and reading objects through the
// archive with the classes of a clipboard bundle, writing records of older schemas, and a
// report document that records its text.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/archive/TlvArchive.h"
#include "framework/objects/TlvReportDocument.h"
#include "framework/objects/TlvCopyPasteItems.h"

namespace strategytest {

inline std::vector<std::uint8_t> Store(TlvPersistent& object) {
    TlvArchiveWriter w;
    w.WriteObject(&object);
    return w.TakeBytes();
}

// Reads one object of class T; null when the read fails (error gets the reason).
template <typename T>
std::unique_ptr<T> Load(const std::vector<std::uint8_t>& bytes, const TlvAppContext* context = nullptr,
                        std::string* error = nullptr) {
    const auto registry = TlvCopyPasteItems::BundleClasses();
    TlvArchiveReader r(bytes, registry, context);
    std::unique_ptr<T> out;
    if (!r.TakeObject(out) || !r.IsOk()) {
        if (error != nullptr) *error = r.GetError();
        return nullptr;
    }
    return out;
}

template <typename T>
std::unique_ptr<T> RoundTrip(T& object, const TlvAppContext* context = nullptr) {
    return Load<T>(Store(object), context);
}

// A class record naming a real class with another schema number, as an older program version
// wrote it.
inline TlvRuntimeClass WithSchema(const TlvRuntimeClass& real, std::uint16_t schema) {
    return TlvRuntimeClass{real.name, schema, real.versionable, real.base, nullptr};
}

// The archive of one object of the class whose fields the body writes by hand (the object
// takes its place in the archive's reference numbering like any other).
inline std::vector<std::uint8_t> Record(const TlvRuntimeClass& cls, std::function<void(TlvArchiveWriter&)> body) {
    class HandWritten : public TlvPersistent {
    public:
        HandWritten(const TlvRuntimeClass& c, std::function<void(TlvArchiveWriter&)> b) : m_class(c), m_body(std::move(b)) {}
        const TlvRuntimeClass& GetRuntimeClass() const override { return m_class; }
        void Serialize(TlvArchive& ar) override { m_body(ar.Writer()); }

    private:
        TlvRuntimeClass m_class;
        std::function<void(TlvArchiveWriter&)> m_body;
    };
    HandWritten object(cls, std::move(body));
    return Store(object);
}

class RecordingReport : public TlvReportDocument {
public:
    std::string text;
    void AppendText(const TlvTalvaneString& t, int, unsigned) override { text += t.str(); }
    void NewLine() override { text += "\r\n"; }
};

}  // namespace strategytest
