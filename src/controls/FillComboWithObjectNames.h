#pragma once
// Fills a combo box with the names of a definition list, in file order, each entry carrying its
// definition as item data (ComboDefinition reads it back). Names are shown as Latin-1.

#include <QComboBox>

#include "definitions/TlvDefinition.h"
#include "definitions/TlvDefinitionChoices.h"

// The sink through which a definition list adds its names to a combo box.
class TlvComboNameSink : public TlvDefinitionNameSink {
public:
    explicit TlvComboNameSink(QComboBox* combo) : m_combo(combo) {}
    int AddName(const TlvTalvaneString& name) override;
    void SetItemData(int row, TlvDefinition* definition) override;

private:
    QComboBox* m_combo;
};

// Adds every definition's name; returns how many were added.
template <typename T>
int FillComboWithObjectNames(QComboBox* combo, TlvDefinitionList<T>& list) {
    TlvComboNameSink sink(combo);
    return list.FillComboWithObjectNames(sink);
}

// Adds the entries of a selection (TlvDefinitionChoices.h) in its order; returns how many.
int FillComboWithChoices(QComboBox* combo, const TlvDefinitionChoices& choices);

// The definition of an entry; null for an index without one.
template <typename T>
T* ComboDefinition(const QComboBox* combo, int index) {
    if (index < 0 || index >= combo->count()) return nullptr;
    return dynamic_cast<T*>(static_cast<TlvDefinition*>(combo->itemData(index).value<void*>()));
}

// The index of the entry carrying that definition; -1 when none does.
int FindComboDefinition(const QComboBox* combo, const TlvDefinition* definition);
