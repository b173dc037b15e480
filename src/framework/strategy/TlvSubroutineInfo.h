#pragma once
// An external definition that describes a subroutine: three numbers, a second time value and
// the descriptions of its operands, which it owns.

#include <memory>

#include "framework/strategy/TlvExternalDefInfo.h"
#include "framework/strategy/TlvOperandList.h"

class TlvSubroutineInfo : public TlvExternalDefInfo {
    TLV_DECLARE_CLASS(TlvSubroutineInfo)

public:
    explicit TlvSubroutineInfo(const TlvAppContext* context = nullptr);
    // Copies have their own copies of every operand description.
    TlvSubroutineInfo(const TlvSubroutineInfo& other);
    TlvSubroutineInfo& operator=(const TlvSubroutineInfo& other);
    ~TlvSubroutineInfo() override;

    int GetFirstNumber() const noexcept { return m_firstNumber; }
    void SetFirstNumber(int value) noexcept { m_firstNumber = value; }
    std::int64_t GetSecondTime() const noexcept { return m_secondTime; }
    void SetSecondTime(std::int64_t time) noexcept { m_secondTime = time; }
    int GetSecondNumber() const noexcept { return m_secondNumber; }
    void SetSecondNumber(int value) noexcept { m_secondNumber = value; }
    int GetThirdNumber() const noexcept { return m_thirdNumber; }
    void SetThirdNumber(int value) noexcept { m_thirdNumber = value; }
    TlvOperandList& GetOperands() noexcept { return *m_operands; }
    const TlvOperandList& GetOperands() const noexcept { return *m_operands; }

    // The item's reference counting; when the context's mode word is 2 the second number then
    // becomes 1. Returns 1.
    int AddReference(int referrerId) override;

    std::unique_ptr<TlvSelkinItem> CloneItem() const override;
    // Schema 4: first number, second time, second number, third number, the operand list,
    // then the external-definition part. Loading: below schema 3 the second number is 0,
    // below schema 4 the third number is 1.
    void Serialize(TlvArchive& ar) override;

private:
    std::int32_t m_firstNumber = 0;
    std::int64_t m_secondTime = 0;
    std::int32_t m_secondNumber = 0;
    std::int32_t m_thirdNumber = 0;
    std::unique_ptr<TlvOperandList> m_operands;
};
