/*
 * Adds names to a combo box as Latin-1 text, tags each row with its definition pointer as item
 * data, and finds a row by that pointer.
 */
#include "controls/FillComboWithObjectNames.h"

#include "controls/TextCodec.h"

int TlvComboNameSink::AddName(const TlvTalvaneString& name) {
    m_combo->addItem(FromBytes(name.str()));
    return m_combo->count() - 1;
}

void TlvComboNameSink::SetItemData(int row, TlvDefinition* definition) {
    // Stores only the raw pointer; the combo box does not own the definition.
    m_combo->setItemData(row, QVariant::fromValue(static_cast<void*>(definition)));
}

int FindComboDefinition(const QComboBox* combo, const TlvDefinition* definition) {
    if (definition == nullptr) return -1;
    // Rows are compared by address, so the first row holding the same object wins.
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemData(i).value<void*>() == static_cast<const void*>(definition)) return i;
    return -1;
}

int FillComboWithChoices(QComboBox* combo, const TlvDefinitionChoices& choices) {
    TlvComboNameSink sink(combo);
    // The row AddName returns is the one the definition is attached to.
    for (const TlvDefinitionChoice& choice : choices) sink.SetItemData(sink.AddName(choice.text), choice.definition);
    return static_cast<int>(choices.size());
}
