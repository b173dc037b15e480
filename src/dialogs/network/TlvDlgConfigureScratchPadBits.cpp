/*
 * Builds the scratch-pad bits page as a feature page. A work object holds the unit's stored
 * TlvScratchPadBitsObject beside a memory-map area of three 64-bit values: the bit word, the ON
 * mask and the OFF mask. A row table binds those three values to rows, and two flow hooks change
 * what a write sends and what is shown after it. Load joins the object's 32-bit halves into the
 * area, and Store splits them back into a new object. CheckBeforeWrite decides whether the bit
 * word goes out, and afterWrite clears the masks.
 */
#include "dialogs/network/TlvDlgConfigureScratchPadBits.h"

#include <QPushButton>

#include "controls/ControlIds.h"
#include "controls/TlvHorizontalListControl.h"
#include "model/CVNXStorage.h"
#include "model/TlvScratchPadBitsObject.h"

const DialogDefinition TlvDlgConfigureScratchPadBits::kSpec{
    7601, 7602, "Configure Scratch Pad Bits", nullptr, {"Scratchpad Bits Settings List"}, 0, true, false};

namespace {

using Bits = CMM_ScratchPadBits;

// The low half is zero-extended before the OR. For example, high 0x1 and low 0x2 give
// 0x0000000100000002.
std::uint64_t Join(std::uint32_t high, std::uint32_t low) { return (std::uint64_t{high} << 32) | low; }

// The unit's bits object of the tag database, edited through the bits area.
class ScratchPadBitsWork final : public FeatureWork {
public:
    // Only the object takes the unit id; the area starts default-constructed until Load fills it.
    explicit ScratchPadBitsWork(int unitId) : m_object(unitId) {}
    CMM_Base& Area() override { return m_area; }
    // Both the object and the area are copied, so the copy carries the modified flag and the
    // current values.
    std::unique_ptr<FeatureWork> Clone() const override {
        auto copy = std::make_unique<ScratchPadBitsWork>(m_object.GetId());
        copy->m_object = m_object;
        copy->m_area = m_area;
        return copy;
    }
    void AssignValues(const FeatureWork& other) override {
        // Assumes the other work is a ScratchPadBitsWork; the static_cast does not check this.
        const auto& o = static_cast<const ScratchPadBitsWork&>(other);
        m_object = o.m_object;
        m_area = o.m_area;
    }
    bool SameValues(const FeatureWork& other) const override {
        // Only the area is compared, so two works whose objects differ in other fields still count
        // as the same.
        return m_area == static_cast<const ScratchPadBitsWork&>(other).m_area;
    }
    // The modified flag lives in the object, so Clone, AssignValues and Store carry it along with
    // the values.
    bool IsModified() const override { return m_object.modified != 0; }
    void SetModified() override { m_object.modified = 1; }
    void ClearModified() override { m_object.modified = 0; }
    bool Load(const CVNXStorage& store, int unitId) override {
        const auto stored = store.Objects<TlvScratchPadBitsObject>().OfUnit(unitId);
        // When the unit has no stored object, Load returns false and leaves both members
        // unchanged; otherwise it uses the first object found.
        if (stored.empty()) return false;
        m_object = *stored.front();
        m_area.bits.value = Join(m_object.bitsHigh, m_object.bitsLow);
        m_area.onMask.value = Join(m_object.onMaskHigh, m_object.onMaskLow);
        m_area.offMask.value = Join(m_object.offMaskHigh, m_object.offMaskLow);
        return true;
    }
    void Store(CVNXStorage& store, int unitId, bool used) const override {
        auto& list = store.Objects<TlvScratchPadBitsObject>();
        // Every existing object of the unit is deleted first, so a Store with used false leaves
        // the unit with none.
        list.DeleteOfUnit(unitId);
        if (!used) return;
        // The new object starts as a copy of the loaded one, which keeps the fields this page does
        // not edit, and then takes this unit's id.
        auto object = std::make_unique<TlvScratchPadBitsObject>(m_object);
        object->SetId(unitId);
        // The shift keeps the upper 32 bits and the cast truncates to the lower 32. For example,
        // 0x0000000100000002 stores high 1 and low 2.
        object->bitsHigh = static_cast<std::uint32_t>(m_area.bits.value >> 32);
        object->bitsLow = static_cast<std::uint32_t>(m_area.bits.value);
        object->onMaskHigh = static_cast<std::uint32_t>(m_area.onMask.value >> 32);
        object->onMaskLow = static_cast<std::uint32_t>(m_area.onMask.value);
        object->offMaskHigh = static_cast<std::uint32_t>(m_area.offMask.value >> 32);
        object->offMaskLow = static_cast<std::uint32_t>(m_area.offMask.value);
        list.Add(std::move(object));
    }

private:
    TlvScratchPadBitsObject m_object;
    Bits m_area;
};

// Three rows under two headings. Each mask names its own address, so the masks are written to
// their own words rather than to the bit word's.
feature::FeatureRowTable BitsRows() {
    using namespace feature;
    FeatureRowTable rows;
    rows.Heading("DIRECT ACCESS")
        .Value<Bits>(TlvDlgConfigureScratchPadBits::kBitsCaption, &Bits::bits, Hex64(), Always())
        // The masks are kept by the page and written to these words.
        .Heading("MOMO ACCESS")
        .ValueAtOtherWord<Bits>("    ON Mask", Bits::kOnMaskAddress, &Bits::onMask, Hex64(), Always())
        .ValueAtOtherWord<Bits>("    OFF Mask", Bits::kOffMaskAddress, &Bits::offMask, Hex64(), Always());
    return rows;
}

}  // namespace

TlvDlgConfigureScratchPadBits::TlvDlgConfigureScratchPadBits(DialogServices& app, DialogMode mode, QWidget* parent,
                                                             TlvInspectHost* host, int unitId)
    : TlvFeaturePage(app, kSpec, mode, parent, host, unitId, {kListId, kRefreshId, kApplyId, kUsedId}) {
    SetTable(BitsRows());
    SetWork(std::make_unique<ScratchPadBitsWork>(unitId));
    Flow().areaName = "Scratch Pad Bits";
    // The masks act once: they show 0 again before the bit word is read back.
    Flow().afterWrite = [](TlvFrellIoMemMap&, CMM_Base& area) {
        auto& bits = static_cast<Bits&>(area);
        bits.onMask.value = 0;
        bits.offMask.value = 0;
        return kMemMapSuccess;
    };
    SetColumnWidths(100, 240, 100);
    SetListName(kSpec.listNames[0]);
    // Only the pane makes "&Refresh" the default button; if the control is not found or is not a
    // push button, nothing changes.
    if (IsPane())
        if (auto* refresh = dynamic_cast<QPushButton*>(FindControl(this, kRefreshId))) refresh->setDefault(true);
}

bool TlvDlgConfigureScratchPadBits::CheckBeforeWrite(CMM_Base& gathered, std::string&) {
    // The bit word goes out only when the user changed its row, so bits the device set since
    // the read are not overwritten by the masks' write.
    const int row = RowOf(kBitsCaption);
    // The row is found by its caption text, so kBitsCaption must match the table row exactly. When
    // RowOf finds no row it returns a negative value, and then writeBitWord stays 0.
    static_cast<Bits&>(gathered).writeBitWord = row >= 0 && List()->IsRowEdited(row) ? 1 : 0;
    return true;
}
