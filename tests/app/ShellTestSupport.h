#pragma once
// The desktop shell started over a temporary program folder, with a recording dialog registry,
// file dialogs answered from a queue, and helpers that build units, points, PID loops and
// event/reactions in the open tag database the way the dialogs do.

#include <QApplication>
#include <filesystem>
#include <memory>
#include <string>

#include "AppTestSupport.h"
#include "app/CMainFrame.h"
#include "app/CTalvaneMorvDoc.h"
#include "app/CTalvaneMorvTree.h"
#include "model/CIoUnitData.h"
#include "model/CVNXStorage.h"
#include "model/TlvAnalogIoUnit.h"
#include "model/TlvAnalogPoint.h"
#include "model/TlvDigitalIoUnit.h"
#include "model/TlvDigitalPoint.h"
#include "model/TlvEventReaction.h"
#include "model/TlvModelContext.h"
#include "model/TlvModelDialogs.h"
#include "model/TlvModelMasks.h"
#include "model/TlvPidLoop.h"
#include "support/RecordingDialogRegistry.h"

namespace apptest {

// Shipped unit types: 16 digital points, not modular; 64 analog points on 16 modules, modular.
inline constexpr std::uint64_t kDigital16 = 0x1;
inline constexpr std::uint64_t kAnalogRack64 = 0x4000;

class ShellFixture : public AppFixture {
protected:
    void SetUp() override {
        CopyDefinitions();
        ASSERT_TRUE(App().InitInstance(CTalvaneMorvApp::ParseCommandLine({"--nosplash"})));
        auto recorder = std::make_unique<testsupport::RecordingDialogRegistry>();
        dialogs = recorder.get();
        App().ReplaceDialogRegistry(std::move(recorder));
    }

    CMainFrame& Frame() { return *App().GetMainFrame(); }
    CTalvaneMorvDoc* Doc() { return App().GetTagDatabaseDocument(); }
    CTalvaneMorvTree& Tree() { return *Doc()->GetTree(); }
    CIoUnitData& Data() { return App().IoUnitData(); }
    std::string PathOf(const std::string& name) { return (folder.Path() / name).string(); }

    // A new database under the name (in the scratch folder).
    CTalvaneMorvDoc* NewDatabase(const std::string& name) {
        fileDialogs.answers.push_back(QString::fromStdString(PathOf(name)));
        return App().OnFileNew();
    }
    // A copy of a shipped sample, opened.
    CTalvaneMorvDoc* OpenSample(const std::string& sample, const std::string& as) {
        std::filesystem::copy_file(std::filesystem::path(GetProgramFolder()) / "samples" / sample, PathOf(as),
                                   std::filesystem::copy_options::overwrite_existing);
        return App().OpenDocumentFile(PathOf(as));
    }

    int NextId(const TlvTypeMask& list) {
        int id = 0;
        Data().GetNextId(id, list);
        return id;
    }

    // A unit of the type with its definition's counts, stored (without a node).
    template <typename Unit>
    std::unique_ptr<Unit> AddUnit(const char* name, std::uint64_t typeKey) {
        auto unit = std::make_unique<Unit>(1, 8, 0, false, 0.5f, true, false, &App().ModelContext());
        unit->SetName(name);
        unit->SetId(NextId(TlvModelMasks::kIoUnits));
        unit->SetTypeMask(TlvTypeMask(0, 0, static_cast<std::uint32_t>(typeKey), 0,
                                      static_cast<std::uint32_t>(typeKey >> 32)));
        unit->SetTypeKey(typeKey);
        if (const auto* d = App().Definitions().IoUnitTypes().FindByMask64(static_cast<std::uint32_t>(typeKey),
                                                                           static_cast<std::uint32_t>(typeKey >> 32))) {
            unit->SetPointCount(d->GetPointCount());
            unit->SetModuleCount(d->GetModuleCount());
            unit->SetEventReactionCount(d->GetEventReactionCount());
        }
        unit->AllocPointSlots(unit->GetPointCount(), true);
        Data().AddItem(unit.get());
        return unit;
    }

    // A point stored and recorded in its unit, as the point dialogs do.
    template <typename Point>
    std::unique_ptr<Point> AddPoint(const char* name, int unitId, int position, const TlvTypeMask& mask,
                                    int moduleDefinitionId = -1) {
        const TlvTypeMask list = Meets(mask, TlvModelMasks::kAnalogPoints) ? TlvModelMasks::kAnalogPoints
                                                                           : TlvModelMasks::kDigitalPoints;
        auto point = std::make_unique<Point>(TlvTalvaneString(name), unitId, position, nullptr, 1,
                                             &App().ModelContext());
        point->SetId(NextId(list));
        point->SetTypeMask(mask);
        point->SetModuleDefinitionId(moduleDefinitionId);
        Data().AddItem(point.get());
        auto unit = UnitCopy(unitId);
        unit->AssignPointSlot(mask, point->GetId(), position, moduleDefinitionId);
        Data().UpdateItem(unit.get());
        return point;
    }

    std::unique_ptr<TlvPidLoop> AddLoop(const char* name, int unitId, int index, const TlvTypeMask& kind) {
        auto loop = std::make_unique<TlvPidLoop>(1, &App().ModelContext());
        loop->SetName(name);
        loop->SetId(NextId(TlvModelMasks::kPidLoops));
        loop->SetTypeMask(kind);
        loop->ioUnitId = unitId;
        loop->loopIndex = static_cast<std::uint8_t>(index);
        Data().AddItem(loop.get());
        return loop;
    }

    std::unique_ptr<TlvEventReaction> AddEventReaction(const char* name, int unitId, int index) {
        auto er = std::make_unique<TlvEventReaction>(1, &App().ModelContext());
        er->SetName(name);
        er->SetId(NextId(TlvModelMasks::kEventReactions));
        er->SetTypeMask(TlvTypeMask(0, 0x8, 0, 0, 0));
        er->ioUnitId = unitId;
        er->index = static_cast<std::uint8_t>(index);
        Data().AddItem(er.get());
        return er;
    }

    std::unique_ptr<TlvIoUnit> UnitCopy(int id) {
        std::unique_ptr<TlvSelkinItem> item;
        Data().GetItemById(item, id, TlvModelMasks::kIoUnits);
        return CIoUnitData::As<TlvIoUnit>(std::move(item));
    }

    static bool Meets(const TlvTypeMask& a, const TlvTypeMask& b) { return a.Intersects(b); }

    // The labels of an item's children.
    std::vector<std::string> ChildTexts(TlvTreeItem item) {
        std::vector<std::string> texts;
        for (TlvTreeItem c = Tree().GetChildItem(item); c; c = Tree().GetNextSiblingItem(c))
            texts.push_back(Tree().GetItemText(c).str());
        return texts;
    }
    TlvTreeItem Child(TlvTreeItem item, const std::string& text) {
        for (TlvTreeItem c = Tree().GetChildItem(item); c; c = Tree().GetNextSiblingItem(c))
            if (Tree().GetItemText(c).str() == text) return c;
        return nullptr;
    }
    TlvTreeItem UnitsNode() { return Tree().GetChildItem(Doc()->GetDocumentNode()); }

    testsupport::RecordingDialogRegistry* dialogs = nullptr;
};

}  // namespace apptest
