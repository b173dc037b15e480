#pragma once
// The base of the indexed event pages (alarm, digital, serial and Wiegand events, and the pages
// that stand on them): one class serves as the modal configuration dialog of a unit's N
// instances and as the Inspect pane that reads and writes one instance at a time. A page is a
// declaration (IndexedEventDeclaration), its row table per mode, and the feature class it
// edits (IndexedEventObjectsOf<Feature>); see README.md in this folder.
//
// Configuration mode: the unit's stored objects are loaded into N working objects
// (TlvIndexedInstances), the number combo is filled once ("%d", "%d *" for the numbers stored)
// and keeps its marks while "Used" changes. A number choice gathers the instance left; "Used"
// follows the number on show. OK gathers, asks the modified-but-unused question and, where the
// device scans the table only up to the first unused instance, the consecutive-use question
// (No keeps the dialog open with every edit), then replaces the unit's stored objects by copies
// of the used ones in number order and marks the document modified.
//
// Pane mode: the combo lists the numbers once a read succeeded, with "%d *" from the area's
// presence scan when it read every block; the two "Current Scratch Pad Bits" boxes show the bits
// read with the area and empty when the list is disabled. Rows exist when their field was
// answered (headings always); they are rebuilt after a read, not after a write.

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "inspect/pages/TlvFeaturePage.h"
#include "model/CVNXStorage.h"
#include "model/TlvIndexedInstances.h"

class QGroupBox;
class QLineEdit;

// What an indexed event page declares besides its rows.
struct IndexedEventDeclaration {
    int count = 0;                      // N: numbers 0 .. N - 1
    int firstLabel = 0;                 // what the combo and the questions show for number 0
    FeaturePageIds ids;                 // list, Refresh/Read, Apply/Write, "Used"
    int numberId = 0;                   // the number combo
    int scratchPadIds[2] = {0, 0};      // the "Current Scratch Pad Bits" boxes (0: none)
    const char* scratchPadLabel = "Current Scratch Pad Bits";  // their group's caption
    const char* numberLabel = "Number:";  // configuration mode
    const char* paneNumberLabel = "Number:";
    const char* areaName = "";          // "Alarm Event": "Alarm Event area last read at %c"
    const char* unusedQuestion = "";    // "...\n\n%s)\n\n..." with the modified-but-unused numbers
    const char* consecutiveQuestion = nullptr;  // null: no consecutive-use check
    bool gatherOnSwitchInPane = false;  // a pane's number choice keeps the edits of the number left
    int width = 340;                    // configuration dialog size, dialog units
    int height = 280;
};

// The declaration of a page class that names its controls kListId, kRefreshId, kApplyId, kUsedId
// and kNumberId, and kScratchPadHighId and kScratchPadLowId when it shows the scratch-pad bits.
template <class Page>
IndexedEventDeclaration DeclarationOfPage(int count) {
    IndexedEventDeclaration d;
    d.count = count;
    d.ids = {Page::kListId, Page::kRefreshId, Page::kApplyId, Page::kUsedId};
    d.numberId = Page::kNumberId;
    if constexpr (requires { Page::kScratchPadHighId; Page::kScratchPadLowId; }) {
        d.scratchPadIds[0] = Page::kScratchPadHighId;
        d.scratchPadIds[1] = Page::kScratchPadLowId;
    }
    return d;
}

// A working object of one number: the feature object of the model. Unlike FeatureObjectWork it
// neither loads nor stores on its own: the instances do that for all numbers at once.
template <class Object>
class IndexedObjectWork final : public FeatureWork {
public:
    explicit IndexedObjectWork(const Object& object) : m_object(object) {}
    CMM_Base& Area() override { return m_object.GetArea(); }
    std::unique_ptr<FeatureWork> Clone() const override { return std::make_unique<IndexedObjectWork>(m_object); }
    void AssignValues(const FeatureWork& other) override {
        m_object = static_cast<const IndexedObjectWork&>(other).m_object;
    }
    bool SameValues(const FeatureWork& other) const override {
        return m_object.GetArea() == static_cast<const IndexedObjectWork&>(other).m_object.GetArea();
    }
    bool IsModified() const override { return m_object.GetModified() != 0; }
    void SetModified() override { m_object.SetModified(1); }
    void ClearModified() override { m_object.SetModified(0); }
    const Object& Get() const { return m_object; }

private:
    Object m_object;
};

// The page's view of its N instances and of its area, independent of the feature class.
class IndexedEventObjects {
public:
    virtual ~IndexedEventObjects() = default;
    virtual int Count() const = 0;
    // A working object holding a copy of the number's instance.
    virtual std::unique_ptr<FeatureWork> MakeWork(int number) const = 0;
    // The working object's values and modified mark back into the number's instance.
    virtual void TakeBack(int number, const FeatureWork& work) = 0;
    virtual void Load(const CVNXStorage& store) = 0;
    virtual void Store(CVNXStorage& store) const = 0;
    // Whether Store would change nothing in the store.
    virtual bool MatchesStored(const CVNXStorage& store) const = 0;
    virtual bool IsUsed(int number) const = 0;
    virtual void SetUsed(int number, bool used) = 0;
    virtual std::vector<bool> Used() const = 0;
    virtual std::vector<bool> Modified() const = 0;
    virtual std::vector<std::string> Labels(int first) const = 0;
    // From an area read in a pane: the numbers the presence scan found in use (empty unless it
    // read every block, or the area has no scan), and the device's scratch-pad bits (none when
    // not answered or not read with the record).
    virtual std::vector<bool> InUse(const CMM_Base& area) const = 0;
    virtual std::optional<std::uint64_t> ScratchPadBits(const CMM_Base& area) const = 0;
};

// The instances of one feature class; its area may have a presence scan (scanComplete,
// IsConfigured) and read the scratch-pad bits with the record (scratchPadBits). A page whose
// instances share values derives from it.
template <class Object>
class IndexedEventObjectsOf : public IndexedEventObjects {
public:
    using Area = typename Object::AreaType;

    IndexedEventObjectsOf(int unitId, int count, typename TlvIndexedInstances<Object>::Maker make)
        : m_set(unitId, count, std::move(make)) {}
    // Objects made from their unit and number alone.
    IndexedEventObjectsOf(int unitId, int count)
        requires std::constructible_from<Object, int, int>
        : m_set(unitId, count, [](int unit, int number) { return Object(unit, number); }) {}

    int Count() const override { return m_set.Count(); }
    std::unique_ptr<FeatureWork> MakeWork(int number) const override {
        return std::make_unique<IndexedObjectWork<Object>>(m_set.At(number));
    }
    void TakeBack(int number, const FeatureWork& work) override {
        if (m_set.Contains(number)) m_set.At(number) = static_cast<const IndexedObjectWork<Object>&>(work).Get();
    }
    void Load(const CVNXStorage& store) override { m_set.Load(store.Objects<Object>()); }
    void Store(CVNXStorage& store) const override { m_set.Store(store.Objects<Object>()); }
    bool MatchesStored(const CVNXStorage& store) const override { return m_set.MatchesStored(store.Objects<Object>()); }
    bool IsUsed(int number) const override { return m_set.IsUsed(number); }
    void SetUsed(int number, bool used) override { m_set.SetUsed(number, used); }
    std::vector<bool> Used() const override { return m_set.Used(); }
    std::vector<bool> Modified() const override { return m_set.Modified(); }
    std::vector<std::string> Labels(int first) const override { return m_set.Labels(first); }
    // Areas without a presence scan (module positions) give no marks, those without
    // scratch-pad bits none.
    std::vector<bool> InUse(const CMM_Base& base) const override {
        std::vector<bool> out;
        if constexpr (requires(const Area& a) { a.scanComplete; a.IsConfigured(0); }) {
            const auto& area = static_cast<const Area&>(base);
            if (!area.scanComplete) return out;
            for (int n = 0; n < m_set.Count(); ++n) out.push_back(area.IsConfigured(n));
        }
        return out;
    }
    std::optional<std::uint64_t> ScratchPadBits(const CMM_Base& base) const override {
        const auto& area = static_cast<const Area&>(base);
        if constexpr (requires { area.scratchPadBits; }) {
            if (!area.scratchPadBits.valid) return std::nullopt;
            return area.scratchPadBits.value;
        } else {
            return std::nullopt;  // an area that reads no scratch-pad bits with its record
        }
    }

protected:
    TlvIndexedInstances<Object>& Instances() { return m_set; }

private:
    TlvIndexedInstances<Object> m_set;
};

class TlvIndexedEventPage : public TlvFeaturePage {
public:
    TlvIndexedEventPage(DialogServices& app, const DialogDefinition& spec, DialogMode mode, QWidget* parent,
                        TlvInspectHost* host, int unitId, const IndexedEventDeclaration& declaration,
                        std::unique_ptr<IndexedEventObjects> objects, feature::FeatureRowTable rows);

    void accept() override;

    // --- state, for tests
    bool IsUsed(int number) const { return m_objects->IsUsed(number); }
    // The "Current Scratch Pad Bits" box 0 (upper word) or 1; null without them.
    QLineEdit* ScratchPadBox(int which) const { return m_scratchPad[which == 0 ? 0 : 1]; }

protected:
    IndexedEventObjects& Objects() { return *m_objects; }
    void OnInitDialog() override;
    NumberList Numbers() override;
    void OnValuesShown() override;
    void OnControlsEnabled(bool enabled) override;
    // Configuration OK stored the objects; the dialog closes next.
    virtual void OnStored() {}

private:
    IndexedEventDeclaration m_declaration;
    std::unique_ptr<IndexedEventObjects> m_objects;
    QGroupBox* m_scratchPadGroup = nullptr;
    QLineEdit* m_scratchPad[2] = {nullptr, nullptr};
};
