#pragma once
// The module-slot pages on a tag database with one unit and a simulated device: the indexed event
// pages' fixture with helpers to switch slots, apply a pane, read a row's edit kind, press OK
// with answers ready, and the text of a page's modified-but-unused question.

#include <QCoreApplication>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/dialogs/events/IndexedEventFixture.h"

namespace moduleslottest {

class ModuleSlotFixture : public eventtest::IndexedEventFixture {
protected:
    void Switch(TlvFeaturePage* page, int slot) {
        page->NumberCombo()->setCurrentIndex(page->NumberCombo()->findData(slot));
        QCoreApplication::processEvents();
    }
    void ChoosePane(TlvFeaturePage* page, int slot) {
        device.ClearLog();
        Choose(page, slot);
    }
    void ApplyPane(TlvFeaturePage* page) {
        device.ClearLog();
        Apply(page);
    }
    static feature::EditKind KindOf(TlvFeaturePage* page, const std::string& caption, int nth = 0) {
        const int row = RowOf(page, caption, nth);
        return row < 0 ? feature::EditKind::None : page->ShownRows()[static_cast<std::size_t>(row)].kind;
    }
    std::vector<std::uint8_t> Bytes(std::uint32_t address, std::size_t n) const { return device.GetBytes(address, n); }
    void Ok(TlvFeaturePage* page, std::vector<platform::Answer> answers) {
        ui.shown.clear();
        ui.answers.assign(answers.begin(), answers.end());
        page->accept();
        QCoreApplication::processEvents();
    }
    static std::string Question(const char* noun, const char* list) {
        return std::string("The following ") + noun +
               " have been modified but not marked as used. Unused modules will not be saved.\n\n" + list +
               "\n\nAre you sure you want to continue?";
    }
};

}  // namespace moduleslottest
