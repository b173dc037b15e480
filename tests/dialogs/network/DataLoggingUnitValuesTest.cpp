// The two e-mail rows of data logging are one setting of the unit that every log point carries
// (the device keeps one word each, and a Send leaves it with the last log point's): an edit on
// any log point goes to all of them, a log point newly used starts with the unit's values, and
// an OK that edits neither keeps every log point's stored values.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "controls/ControlIds.h"
#include "dialogs/network/TlvDlgConfigureDataLogging.h"
#include "model/TlvFeatureObjects.h"
#include "tests/dialogs/events/IndexedEventFixture.h"

namespace {

using eventtest::IndexedEventFixture;
using Page = TlvDlgConfigureDataLogging;

constexpr const char* kEmail = "E-mail Enabled for all data logging";
constexpr const char* kEntries = "Number of Datalog entries per E-mail";

struct Shared {
    int point;
    bool email;
    std::int32_t entries;
    bool operator==(const Shared&) const = default;
};

void PrintTo(const Shared& s, std::ostream* out) {
    *out << "{" << s.point << ", " << (s.email ? "Yes" : "No") << ", " << s.entries << "}";
}

class DataLoggingUnitValues : public IndexedEventFixture {
protected:
    void Store(int point, bool email, std::int32_t entries) {
        auto object = std::make_unique<TlvDataLogging>(unitId, point);
        object->GetArea().emailEnabled.value = email;
        object->GetArea().entriesPerEmail.value = entries;
        App().Store().Objects<TlvDataLogging>().Add(std::move(object));
    }
    std::vector<Shared> Stored() {
        std::vector<Shared> out;
        for (const TlvDataLogging* object : App().Store().Objects<TlvDataLogging>().OfUnit(unitId))
            out.push_back({object->GetIndex(), object->GetArea().emailEnabled.value,
                           object->GetArea().entriesPerEmail.value});
        return out;
    }
};

TEST_F(DataLoggingUnitValues, AnEditOnOneLogPointGoesToEveryLogPoint) {
    Store(0, true, 100);
    Store(1, true, 100);
    Store(2, true, 100);
    auto page = Configuration<Page>();
    Choose(page.get(), 1);  // visited, left as it was
    Choose(page.get(), 0);
    Edit(page.get(), kEntries, QStringLiteral("50"));
    Choose(page.get(), 2);
    Edit(page.get(), kEmail, QStringLiteral("No"));
    page->accept();
    EXPECT_FALSE(page->isVisible());
    EXPECT_EQ((std::vector<Shared>{{0, false, 50}, {1, false, 50}, {2, false, 50}}), Stored());
    EXPECT_TRUE(Doc()->IsModified());
}

TEST_F(DataLoggingUnitValues, ALogPointNewlyUsedStartsWithTheUnitsValues) {
    Store(0, true, 100);
    Store(1, true, 100);
    auto page = Configuration<Page>();
    Choose(page.get(), 2);
    EXPECT_EQ(QStringLiteral("Yes"), Value(page.get(), kEmail));
    EXPECT_EQ(QStringLiteral("100"), Value(page.get(), kEntries));
    Used(page.get(), Page::kUsedId)->click();
    QCoreApplication::processEvents();
    page->accept();
    EXPECT_EQ((std::vector<Shared>{{0, true, 100}, {1, true, 100}, {2, true, 100}}), Stored());
}

// Log points read from a file that disagree: the unit's values are the last log point's (what
// the device ends with), and an OK that edits neither row stores nothing.
TEST_F(DataLoggingUnitValues, AnUntouchedOkKeepsLogPointsThatDisagree) {
    Store(0, false, 100);
    Store(1, true, 50);
    auto page = Configuration<Page>();
    Choose(page.get(), 0);
    Choose(page.get(), 4);
    EXPECT_EQ(QStringLiteral("Yes"), Value(page.get(), kEmail));
    EXPECT_EQ(QStringLiteral("50"), Value(page.get(), kEntries));
    page->accept();
    EXPECT_FALSE(page->isVisible());
    EXPECT_EQ((std::vector<Shared>{{0, false, 100}, {1, true, 50}}), Stored());
    EXPECT_FALSE(Doc()->IsModified());
}

}  // namespace
