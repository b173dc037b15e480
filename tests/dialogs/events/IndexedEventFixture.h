#pragma once
// The indexed event pages on a tag database with one unit and a simulated device: configuration
// dialogs on the unit, panes on a fake Inspect host with a recording clock, helpers to edit a
// row, read a cell, choose a number, and read the simulator's requests as "W F1100184 4".

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <string>
#include <vector>

#include "controls/TlvHorizontalListControl.h"
#include "dialogs/FeaturePageFixture.h"
#include "dialogs/events/EventDialogsRegistration.h"
#include "inspect/pages/TlvIndexedEventPage.h"
#include "sim/EventAreaPresets.h"
#include "support/FeatureRowAccess.h"

namespace eventtest {

using devsim::EventAreaPresets;

class IndexedEventFixture : public dialogtest::FeaturePageFixture {
protected:
    void RegisterPages() override { RegisterEventDialogs(App()); }

    void Choose(TlvFeaturePage* page, int number) {
        page->NumberCombo()->setCurrentIndex(page->NumberCombo()->findData(number));
        WaitIdle();
    }
    void Refresh(TlvFeaturePage* page) {
        page->ReadFromDevice();
        WaitIdle();
    }
    void Apply(TlvFeaturePage* page) {
        page->OnApply();
        WaitIdle();
    }

    // The n-th shown row of a caption (captions repeat under the headings), -1 when not shown.
    static int RowOf(TlvFeaturePage* page, const std::string& caption, int nth = 0) {
        return testsupport::NthRowOf(page, caption, nth);
    }
    static void Edit(TlvFeaturePage* page, const std::string& caption, const QString& text, int nth = 0) {
        testsupport::EditRowValue(page, caption, text, nth);
    }
    static QString Value(TlvFeaturePage* page, const std::string& caption, int nth = 0) {
        return testsupport::RowValue(page, caption, nth);
    }
    static QString Address(TlvFeaturePage* page, const std::string& caption, int nth = 0) {
        return testsupport::RowAddress(page, caption, nth);
    }
    static std::vector<std::string> Captions(TlvFeaturePage* page) {
        std::vector<std::string> out;
        for (const auto& row : page->ShownRows()) out.push_back(row.caption);
        return out;
    }
    static std::vector<std::string> ComboTexts(TlvFeaturePage* page) {
        std::vector<std::string> out;
        for (int i = 0; i < page->NumberCombo()->count(); ++i) out.push_back(page->NumberCombo()->itemText(i).toStdString());
        return out;
    }
    static QCheckBox* Used(QWidget* dialog, int id) { return static_cast<QCheckBox*>(FindControl(dialog, id)); }
};

}  // namespace eventtest
