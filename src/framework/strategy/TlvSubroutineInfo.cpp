/*
 * Implements the subroutine description. Copy and assignment deep-copy the operand list, the
 * reference hook consults the context's mode word, and the archive format gained a second number
 * at schema 3 and a third number at schema 4.
 */
#include "framework/strategy/TlvSubroutineInfo.h"

#include "framework/objects/TlvAppContext.h"
#include "framework/archive/TlvArchive.h"

TLV_IMPLEMENT_SERIAL(TlvSubroutineInfo, TlvExternalDefInfo, 4)

TlvSubroutineInfo::TlvSubroutineInfo(const TlvAppContext* context)
    : TlvExternalDefInfo(context), m_operands(std::make_unique<TlvOperandList>()) {}

TlvSubroutineInfo::TlvSubroutineInfo(const TlvSubroutineInfo& other)
    : TlvExternalDefInfo(other),
      m_firstNumber(other.m_firstNumber),
      m_secondTime(other.m_secondTime),
      m_secondNumber(other.m_secondNumber),
      m_thirdNumber(other.m_thirdNumber),
      m_operands(other.m_operands->Clone()) {}

TlvSubroutineInfo& TlvSubroutineInfo::operator=(const TlvSubroutineInfo& other) {
    if (this == &other) return *this;
    TlvExternalDefInfo::operator=(other);
    m_firstNumber = other.m_firstNumber;
    m_secondTime = other.m_secondTime;
    m_secondNumber = other.m_secondNumber;
    m_thirdNumber = other.m_thirdNumber;
    m_operands = other.m_operands->Clone();
    return *this;
}

TlvSubroutineInfo::~TlvSubroutineInfo() = default;

int TlvSubroutineInfo::AddReference(int referrerId) {
    TlvExternalDefInfo::AddReference(referrerId);
    const TlvAppContext* context = GetContext();
    // After the base reference counting, context mode word 2 sets the second number to 1. With no
    // context, or any other mode word, it is left alone.
    if (context != nullptr && context->modeWord == 2) m_secondNumber = 1;
    return 1;
}

std::unique_ptr<TlvSelkinItem> TlvSubroutineInfo::CloneItem() const {
    return std::make_unique<TlvSubroutineInfo>(*this);
}

void TlvSubroutineInfo::Serialize(TlvArchive& ar) {
    if (ar.IsStoring()) {
        auto& w = ar.Writer();
        w.WriteInt32(m_firstNumber);
        w.WriteInt64(m_secondTime);
        w.WriteInt32(m_secondNumber);
        w.WriteInt32(m_thirdNumber);
        m_operands->Serialize(ar);
        SerializeExternalPart(ar);
        return;
    }
    auto& r = ar.Reader();
    const int schema = r.GetObjectSchema();
    const std::int32_t firstNumber = r.ReadInt32();
    const std::int64_t secondTime = r.ReadInt64();
    // Older archives lack these fields. Schema 2 gets second number 0 and third number 1; schema 3
    // reads the second number but still defaults the third to 1.
    const std::int32_t secondNumber = schema > 2 ? r.ReadInt32() : 0;
    const std::int32_t thirdNumber = schema > 3 ? r.ReadInt32() : 1;
    if (!r.IsOk()) return;
    // Operands are read into a fresh list, so a failed read leaves the existing list unchanged.
    auto operands = std::make_unique<TlvOperandList>();
    operands->Serialize(ar);
    if (!r.IsOk()) return;
    SerializeExternalPart(ar);
    if (!r.IsOk()) return;
    // The four numbers are assigned only after the operand list and the external part have both
    // read cleanly.
    m_firstNumber = firstNumber;
    m_secondTime = secondTime;
    m_secondNumber = secondNumber;
    m_thirdNumber = thirdNumber;
    // The elements read are appended to the list this object already has.
    m_operands->TakeAllFrom(*operands);
}
