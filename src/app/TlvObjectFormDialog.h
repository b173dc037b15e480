#pragma once
// The base of the form dialogs that edit one configuration object of an I/O unit in the open tag
// database (PPP, serial modules): boxes bound by data exchange, OK, Cancel and Help, no row list
// and no "Used" box. The e-mail, streaming and SNMP agent forms follow the same rules as the
// configuration mode of their feature pages (inspect/pages/UnitObjectForm.h).
//
// The object is the first of the unit's in the store's array (empty entries skipped) and is
// edited in place. Every unit is created with one; a unit without one gets a new object with
// the defaults, appended to the array when OK stores it.
//
// OK takes the boxes by data exchange, runs the form's own checks, then stores, sets the
// object's used flag, marks the document modified and closes. A refusal shows its message,
// focuses the box and keeps the dialog open with nothing stored. Cancel changes nothing.

#include <QLineEdit>
#include <memory>
#include <string>

#include "app/DialogServices.h"
#include "app/TlvSelkinDialog.h"
#include "model/CVNXStorage.h"
#include "storage/TagTextCheck.h"

class QBoxLayout;
class TlvDataExchange;

// A text the tag database keeps: false, after a message naming the field with the dialog's box of
// that id focused, when the field cannot hold it.
bool CheckFormText(QWidget* dialog, platform::UiHooks& ui, int controlId, const std::string& fieldName,
                   const std::string& text, tagtext::Field field);

// Every address box in use on the dialog (shown and enabled) holds all four numbers or none:
// false, after a message with the box focused, when one misses a number (it holds no address).
bool CheckFormAddresses(QWidget* dialog, platform::UiHooks& ui);

// The unit's object a form edits: the first of the unit's in the store's array, else a new one
// with the defaults, appended when Commit stores it, unless the form left every default as it
// was (an untouched OK stores no settings the unit never had, for the file nor for a Send).
template <class Object>
class UnitObjectSlot {
public:
    UnitObjectSlot(CVNXStorage& store, int unitId) : m_store(store) {
        const auto stored = store.template Objects<Object>().OfUnit(unitId);
        if (stored.empty()) {
            m_new = std::make_unique<Object>(unitId);
            m_object = m_new.get();
        } else {
            m_object = stored.front();
        }
    }

    Object& Get() const { return *m_object; }
    // After the form's values went into the object: it is used, and appended when new. False
    // when nothing was stored: a new object that still holds the defaults.
    bool Commit() {
        if (m_new && *m_new == Object(m_new->ownerUnitId)) return false;
        m_object->used = 1;
        if (m_new) m_store.template Objects<Object>().Add(std::move(m_new));
        return true;
    }

private:
    CVNXStorage& m_store;
    Object* m_object = nullptr;
    std::unique_ptr<Object> m_new;
};

// A password box: a held password shows as the fixed mask (never one character per letter of
// it) with masked echo; an untouched box keeps the held password, an edited one gives what was
// typed (emptied: no password).
class TlvPasswordBox : public QLineEdit {
public:
    explicit TlvPasswordBox(QWidget* parent = nullptr);
    void ShowHeld(const std::string& held);
    bool Edited() const { return m_edited; }
    // The password to store.
    std::string Result(const std::string& held) const;

private:
    bool m_edited = false;
};

class TlvObjectFormDialog : public TlvSelkinDialog {
public:
    ~TlvObjectFormDialog() override;
    void accept() override;

protected:
    TlvObjectFormDialog(DialogServices& app, const DialogDefinition& spec, QWidget* parent);

    TlvDataExchange& Exchange() { return *m_exchange; }
    // OK, Cancel and "&Help" at the bottom of the layout.
    void AddButtons(QBoxLayout* layout);
    // A text the tag database keeps: false, after a message naming the field with the box
    // focused, when the field cannot hold it.
    bool CheckText(int controlId, const std::string& fieldName, const std::string& text, tagtext::Field field) {
        return CheckFormText(this, App().Ui(), controlId, fieldName, text, field);
    }

    // The form's checks after the data exchange; false keeps the dialog open.
    virtual bool CheckForm() { return true; }
    // Stores the values into the object and sets its used flag; false when it stored nothing
    // (the document stays unmarked).
    virtual bool StoreForm() = 0;

private:
    std::unique_ptr<TlvDataExchange> m_exchange;
};

// The form base over one object class (members ownerUnitId and used).
template <class Object>
class TlvSingleObjectForm : public TlvObjectFormDialog {
protected:
    TlvSingleObjectForm(DialogServices& app, const DialogDefinition& spec, int unitId, QWidget* parent)
        : TlvObjectFormDialog(app, spec, parent), m_slot(app.Store(), unitId) {}

    // The object the form shows and stores into.
    const Object& Target() const { return m_slot.Get(); }
    // Puts the form's values into the object (after every check passed).
    virtual void StoreValues(Object& object) = 0;

private:
    bool StoreForm() final {
        StoreValues(m_slot.Get());
        return m_slot.Commit();
    }

    UnitObjectSlot<Object> m_slot;
};
