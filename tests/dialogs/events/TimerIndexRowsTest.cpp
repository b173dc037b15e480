// The four "Index of Scratch Pad Integer 64 To Use" rows of the expanded digital events take only
// the elements of the 64-bit scratch-pad table (0 to 1023): another number is refused with the
// row's caption and nothing is stored; the ends of the table are stored as typed.

#include <QCoreApplication>

#include "controls/ControlIds.h"
#include "dialogs/events/TlvDlgConfigureTimers.h"
#include "model/TlvFeatureObjects.h"
#include "tests/dialogs/events/IndexedEventFixture.h"

namespace {

using eventtest::IndexedEventFixture;
using Page = TlvDlgConfigureTimers;
using M = CMM_Timer;

constexpr const char* kIndex = "Index of Scratch Pad Integer 64 To Use";

struct IndexRow {
    const char* selection;  // the row choosing the data
    const char* choice;     // the choice that shows the index row
    MMValue<std::int32_t> M::*field;
};

const IndexRow kRows[] = {
    {"Use which data for trigger #1?", "Scratch Pad Integer 64", &M::trigger1Integer64},
    {"Use which data for trigger #2?", "Scratch Pad Integer 64", &M::trigger2Integer64},
    {"Use which data for reaction #1?", "Scratch Pad Integer 64", &M::reaction1Integer64},
    {"Use which data for reaction #2?", "Scratch Pad Integer 64", &M::reaction2Integer64},
};

class TimerIndexRows : public IndexedEventFixture {
protected:
    std::unique_ptr<Page> Open() {
        auto page = std::make_unique<Page>(App(), DialogMode::Configuration, nullptr, nullptr, unitId);
        page->show();
        QCoreApplication::processEvents();
        return page;
    }
    static void Pick(TlvFeaturePage* page, const std::string& caption, const char* text) {
        const int row = RowOf(page, caption);
        ASSERT_GE(row, 0) << caption;
        page->List()->SetItemText(row, 2, QString::fromLatin1(text));
        Q_EMIT page->List()->valueEdited(row, QString::fromLatin1(text));
        QCoreApplication::processEvents();
    }
};

TEST_F(TimerIndexRows, TakeOnlyTheIndexesOfTheTable) {
    for (const IndexRow& index : kRows) {
        for (const auto& [text, taken] : std::vector<std::pair<const char*, bool>>{
                 {"1024", false}, {"-1", false}, {"4294967295", false}, {"0", true}, {"1023", true}}) {
            SCOPED_TRACE(std::string(index.selection) + " = " + text);
            App().Store().Objects<TlvTimerEvent>().DeleteOfUnit(unitId);
            auto page = Open();
            Pick(page.get(), index.selection, index.choice);
            Used(page.get(), Page::kUsedId)->setChecked(true);
            ASSERT_GE(RowOf(page.get(), kIndex), 0);
            Edit(page.get(), kIndex, QString::fromLatin1(text));
            ui.shown.clear();
            page->accept();
            const auto stored = App().Store().Objects<TlvTimerEvent>().OfUnit(unitId);
            if (!taken) {
                ASSERT_EQ(1u, ui.shown.size());
                EXPECT_NE(std::string::npos, ui.shown[0].text.find(kIndex)) << ui.shown[0].text;
                EXPECT_TRUE(page->isVisible());
                EXPECT_TRUE(stored.empty());
                page->reject();
                continue;
            }
            EXPECT_FALSE(page->isVisible());
            ASSERT_EQ(1u, stored.size());
            EXPECT_EQ(std::stoi(text), (stored.front()->GetArea().*index.field).value);
        }
    }
}

}  // namespace
