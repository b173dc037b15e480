#pragma once
// "Add Module" / "Edit Module": puts a module into one module position of a modular unit, or
// changes the module there (TlvModulePlacement holds the rules). The kind list offers the
// module kinds the unit type takes at the position (disabled while the module has points: their
// kind cannot change), the module list the models of the chosen kind. OK checks every point of
// the module, asks once about scaled points, and only then writes the slot into the opener's
// unit copy and the store; OK is disabled while no model is selected. Opened in edit mode on a
// free position it behaves as in add mode.

#include <memory>

#include "app/TlvSelkinDialog.h"

class QListWidget;
class QPushButton;
class TlvIoModuleDefinition;
class TlvIoUnit;
class TlvModulePlacement;

class TlvDlgConfigureModule : public TlvSelkinDialog {
public:
    static const DialogDefinition kSpec;
    enum : int { kOk = 1, kCancel = 2, kKinds = 4051, kModules = 4052 };

    TlvDlgConfigureModule(DialogServices& app, bool add, TlvIoUnit& unit, int modulePosition,
                          QWidget* parent = nullptr);
    ~TlvDlgConfigureModule() override;

    QListWidget* KindList() const { return m_kinds; }
    QListWidget* ModuleList() const { return m_modules; }
    const TlvIoModuleDefinition* SelectedDefinition() const { return m_definition; }
    void OnOK();

private:
    void FillModuleList();
    void SelectKind(int kind);

    TlvIoUnit& m_unit;
    std::unique_ptr<TlvModulePlacement> m_placement;
    QListWidget* m_kinds;
    QListWidget* m_modules;
    QPushButton* m_ok = nullptr;
    int m_kind = -1;
    const TlvIoModuleDefinition* m_definition = nullptr;
};
