#pragma once
// The configuration mode of a feature page whose configuration is a form of boxes on one object
// of a unit (ConfigurationLayout::OwnForm of TlvFeaturePage), while its pane is the row list:
// the boxes bound by data exchange, the unit's object they show, the text checks and OK's store.
// It keeps the rules of the plain form dialogs (app/TlvObjectFormDialog.h):
//
// The object is the first of the unit's in the store's array and is edited in place; a unit
// without one gets a new object with the defaults, appended when OK stores it. OK takes the boxes
// by data exchange, runs the page's checks, then stores, sets the object's used flag and marks
// the document modified. A refusal shows its message, focuses the box and stores nothing.

#include <functional>
#include <memory>
#include <string>

#include "app/DialogServices.h"
#include "app/TlvDataExchange.h"
#include "model/CVNXStorage.h"
#include "storage/TagTextCheck.h"

class QWidget;

class UnitObjectFormBase {
public:
    TlvDataExchange& Exchange() { return m_exchange; }
    // A text the tag database keeps: false, after a message naming the field with the box
    // focused, when the field cannot hold it.
    bool CheckText(int controlId, const std::string& fieldName, const std::string& text, tagtext::Field field);

protected:
    UnitObjectFormBase(QWidget* dialog, DialogServices& app);
    // The exchange's values and the page's check; false keeps the dialog open.
    bool TakeBoxes(const std::function<bool()>& check);
    void MarkDocumentModified();

    QWidget* m_dialog;
    DialogServices& m_app;
    TlvDataExchange m_exchange;
};

template <class Object>
class UnitObjectForm : public UnitObjectFormBase {
public:
    UnitObjectForm(QWidget* dialog, DialogServices& app, int unitId) : UnitObjectFormBase(dialog, app) {
        const auto stored = app.Store().template Objects<Object>().OfUnit(unitId);
        if (stored.empty()) {
            m_new = std::make_unique<Object>(unitId);
            m_object = m_new.get();
        } else {
            m_object = stored.front();
        }
    }

    // The object the form shows and stores into.
    const Object& Target() const { return *m_object; }

    // OK: true when the boxes and check passed and store put the values into the object (then
    // used, added when new, the document modified).
    bool Accept(const std::function<bool()>& check, const std::function<void(Object&)>& store) {
        if (!TakeBoxes(check)) return false;
        store(*m_object);
        m_object->used = 1;
        if (m_new) m_app.Store().template Objects<Object>().Add(std::move(m_new));
        MarkDocumentModified();
        return true;
    }

private:
    Object* m_object = nullptr;
    std::unique_ptr<Object> m_new;
};
