#pragma once
// The configuration forms on one object of a unit (PPP, e-mail, SNMP agent, streaming): a tag
// database with one unit and its object, helpers to retype a box and to open a form through
// its "Configure I/O Units" command.

#include <QLineEdit>
#include <QTest>

#include "app/CTalvaneMorvDoc.h"
#include "app/DialogRegistry.h"
#include "controls/ControlIds.h"
#include "dialogs/DialogTestFixture.h"
#include "dialogs/modules/SerialPortDialogsRegistration.h"
#include "dialogs/network/NetworkServiceDialogsRegistration.h"
#include "dialogs/units/TlvUnitFeatureCommands.h"

namespace formtest {

template <class Object>
class UnitFormFixture : public dialogtest::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        RegisterNetworkServiceDialogs(App());
        RegisterSerialPortDialogs(App());
        unit = AddTypedUnit("Pump", dialogtest::kEthernetDigital);
        App().Store().template Objects<Object>().Add(std::make_unique<Object>(unit->GetId()));
        Doc()->SetModifiedFlag(false);
    }

    Object& Stored() { return *App().Store().template Objects<Object>().OfUnit(unit->GetId()).front(); }

    static QLineEdit* Edit(QWidget* dialog, int id) { return static_cast<QLineEdit*>(FindControl(dialog, id)); }
    static void Retype(QWidget* dialog, int id, const char* text) {
        QLineEdit* edit = Edit(dialog, id);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, QString::fromLatin1(text));
    }

    // Runs the unit command; the action gets the modal dialog and must close it.
    int RunCommand(int commandId, std::function<void(QWidget*)> action) {
        const TlvUnitFeatureCommand* command = FindUnitFeatureCommand(commandId);
        if (command == nullptr) return -1;
        WhenModal(std::move(action));
        return App().Dialogs().RunModal(command->spec, {unit.get()});
    }

    std::unique_ptr<TlvIoUnit> unit;
};

}  // namespace formtest
