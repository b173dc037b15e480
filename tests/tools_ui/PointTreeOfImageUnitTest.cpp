// "Configure I/O Points", tree form, on a unit made from a device image: every digital point of
// the image takes the generic module (one channel), yet each point the unit holds has its row
// under its module.

#include <QAbstractButton>
#include <QTreeWidget>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/ShellTestSupport.h"
#include "controls/ControlIds.h"
#include "dialogs/units/TlvDlgConfigurePoint2.h"
#include "memmap/client/TlvDeviceConnection.h"
#include "model/TlvIoPoint.h"
#include "model/TlvModelMasks.h"
#include "tools/ConfigurationImageSupport.h"
#include "tools/engine/UnitFromImage.h"

namespace {

using imagetest::Join;
using imagetest::Record;
using PointTree = TlvDlgConfigurePoint2;

class PointTreeOfImageUnit : public apptest::ShellFixture {
protected:
    void TearDown() override {
        App().ModelContext().dialogs = shellDialogs;
        apptest::ShellFixture::TearDown();
    }

    // A mixed modular unit made of the image's entries; its id.
    int MakeUnit(const std::vector<ImageTextEntry>& entries) {
        imagetest::FakeUnitEditor editor(App().Store(), App().ModelContext());
        shellDialogs = App().ModelContext().dialogs;
        App().ModelContext().dialogs = &editor;
        UnitImage image;
        image.typeBit = UnitTypeBitOfCode(0x4E);
        image.mixed = true;
        image.entries = entries;
        UnitFromImageReport report;
        const TlvEthernetConnection connection("Unit", 1000, "127.0.0.1", 2001);
        const int result = CreateUnitFromImage(App().ModelContext(), App().Store(), connection, image, &report);
        App().ModelContext().dialogs = shellDialogs;
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(report.warnings.empty()) << report.warnings.front();
        return report.unitId;
    }

    // The unit's points by index, as the store holds them.
    std::map<int, std::string> StoredPoints(int unitId) {
        std::map<int, std::string> points;
        std::unique_ptr<TlvSelkinItem> item;
        for (Data().GetFirstItem(item, TlvModelMasks::kDigitalPoints, false); item;
             Data().GetNextItem(item, TlvModelMasks::kDigitalPoints, false))
            if (const auto* point = dynamic_cast<const TlvIoPoint*>(item.get()); point->GetIoUnitId() == unitId)
                points[point->GetPointIndex()] = point->GetName().str();
        return points;
    }

    // The module's row labels, one after the other.
    static std::string Labels(const QTreeWidgetItem* module) {
        QStringList labels;
        for (int i = 0; i < module->childCount(); ++i) labels << module->child(i)->text(0);
        return labels.join(" | ").toStdString();
    }

    TlvModelDialogs* shellDialogs = nullptr;
};

TEST_F(PointTreeOfImageUnit, EveryPointOfTheUnitHasItsRowUnderItsModule) {
    ASSERT_NE(NewDatabase("image.vnx"), nullptr);
    // Module 0: three inputs side by side; module 1: inputs on channels 0, 2 and 5.
    const int id = MakeUnit({{0xF0100000, Join({Record(192, 0, 0x100, "A"), Record(192, 0, 0x100, "B"),
                                                Record(192, 0, 0x100, "C")})},
                             {0xF0103000, Join({Record(192, 0, 0x100, "D"), Record(192, 0, 0), Record(192, 0, 0x100, "E"),
                                                Record(192, 0, 0), Record(192, 0, 0), Record(192, 0, 0x100, "F")})}});
    const int perModule = UnitCopy(id)->GetPointsPerModule();
    ASSERT_GT(perModule, 5);
    ASSERT_EQ(StoredPoints(id).size(), 6u);
    EXPECT_EQ(UnitCopy(id)->GetModuleSlot(0).value, 699);

    PointTree dialog(App(), id, UnitCopy(id));
    const QTreeWidget* tree = dialog.Tree();
    ASSERT_GE(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "[00] Generic: Digital Input");
    EXPECT_EQ(Labels(tree->topLevelItem(0)), "0  A | 1  B | 2  C");
    // Beyond the generic module's one channel only the points have rows, no free channels.
    EXPECT_EQ(Labels(tree->topLevelItem(1)), "0  D | 2  E | 5  F");

    // The rows and the store name the same points at the same indexes.
    std::map<int, std::string> shown;
    for (int m = 0; m < tree->topLevelItemCount(); ++m)
        for (int c = 0; c < tree->topLevelItem(m)->childCount(); ++c) {
            const QTreeWidgetItem* row = tree->topLevelItem(m)->child(c);
            const PointTree::Node node = PointTree::NodeOf(row);
            EXPECT_EQ(node.index / perModule, m);
            if (node.id == 699) shown[node.index] = row->text(0).section("  ", 1).toStdString();
        }
    EXPECT_EQ(shown, StoredPoints(id));

    // A point beyond the module's channel, deleted, takes its row along; the channel the module
    // has keeps its row.
    for (const int index : {perModule + 2, 0}) {
        dialog.Tree()->setCurrentItem(dialog.FindPointNode(index));
        static_cast<QAbstractButton*>(FindControl(&dialog, PointTree::kDelete))->click();
    }
    EXPECT_EQ(Labels(tree->topLevelItem(0)), "0  Not Used | 1  B | 2  C");
    EXPECT_EQ(Labels(tree->topLevelItem(1)), "0  D | 5  F");
    EXPECT_EQ(StoredPoints(id).size(), 4u);
}

}  // namespace
