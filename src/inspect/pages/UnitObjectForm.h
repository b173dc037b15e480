#pragma once
// The configuration mode of a feature page whose configuration is a form of boxes on one object
// of a unit (ConfigurationLayout::OwnForm of TlvFeaturePage), while its pane is the row list:
// the boxes bound by data exchange, the unit's object they show, the text checks and OK's store.
// It keeps the rules of the plain form dialogs and shares their object slot and text check
// (app/TlvObjectFormDialog.h):
//
// The object is the first of the unit's in the store's array and is edited in place; a unit
// without one gets a new object with the defaults, appended when OK stores a value other than
// the defaults. OK takes the boxes
// by data exchange, refuses an address box that misses a number, runs the page's checks, then
// stores, sets the object's used flag and marks the document modified. A refusal shows its
// message, focuses the box and stores nothing.

#include <functional>
#include <memory>
#include <string>

#include "app/DialogServices.h"
#include "app/TlvDataExchange.h"
#include "app/TlvObjectFormDialog.h"
#include "model/CVNXStorage.h"
#include "storage/TagTextCheck.h"

class QWidget;

class UnitObjectFormBase {
public:
    TlvDataExchange& Exchange() { return m_exchange; }
    // A text the tag database keeps: false, after a message naming the field with the box
    // focused, when the field cannot hold it.
    bool CheckText(int controlId, const std::string& fieldName, const std::string& text, tagtext::Field field) {
        return CheckFormText(m_dialog, m_app.Ui(), controlId, fieldName, text, field);
    }

protected:
    UnitObjectFormBase(QWidget* dialog, DialogServices& app);
    // The exchange's values and the page's check; false keeps the dialog open.
    bool TakeBoxes(const std::function<bool()>& check);

    QWidget* m_dialog;
    DialogServices& m_app;
    TlvDataExchange m_exchange;
};

template <class Object>
class UnitObjectForm : public UnitObjectFormBase {
public:
    UnitObjectForm(QWidget* dialog, DialogServices& app, int unitId)
        : UnitObjectFormBase(dialog, app), m_slot(app.Store(), unitId) {}

    // The object the form shows and stores into.
    const Object& Target() const { return m_slot.Get(); }

    // OK: true when the boxes and check passed and store put the values into the object (then
    // used, added when new, the document modified; a new object left at its defaults is not
    // added and the document stays unmarked).
    bool Accept(const std::function<bool()>& check, const std::function<void(Object&)>& store) {
        if (!TakeBoxes(check)) return false;
        store(m_slot.Get());
        if (m_slot.Commit()) m_app.MarkModified();
        return true;
    }

private:
    UnitObjectSlot<Object> m_slot;
};
