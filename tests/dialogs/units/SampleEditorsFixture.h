#pragma once
// A dialog fixture with every editor a tag database's items open (units, points, PID loops,
// event/reactions and their messages) registered, and the stored items looked up by name: for
// the checks that open the editors over a shipped sample.

#include <memory>

#include "dialogs/DialogTestFixture.h"
#include "dialogs/events/EventDialogsRegistration.h"
#include "dialogs/units/PidDialogsRegistration.h"
#include "dialogs/units/PointDialogsRegistration.h"
#include "dialogs/units/UnitDialogsRegistration.h"
#include "model/CIoUnitData.h"

class SampleEditorsFixture : public dialogtest::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        RegisterUnitDialogs(App());
        RegisterPointDialogs(App());
        RegisterPidDialogs(App());
        RegisterEventDialogs(App());
    }
    template <typename T>
    std::unique_ptr<T> Named(const char* name, const TlvTypeMask& list) {
        std::unique_ptr<TlvSelkinItem> item;
        Data().GetItemByName(item, TlvTalvaneString(name), list);
        return CIoUnitData::As<T>(std::move(item));
    }
};
