#pragma once
// "Auto Add I/O Point": asks for the index of the first point to add and the number of points
// to add. The point editors' hidden "&Auto Add..." buttons open it; it creates nothing, and its
// callers do not look at how it closed.

#include "app/DialogRegistry.h"
#include "app/TlvSelkinDialog.h"

class TlvDlgAutoAdd : public TlvSelkinDialog {
public:
    static const DialogSpec<NoDialogArgs> kSpec;
    enum : int { kFirstSpin = 3001, kCountSpin = 3002, kFirstEdit = 3003, kCountEdit = 3004 };

    explicit TlvDlgAutoAdd(DialogServices& app, QWidget* parent = nullptr);

    std::uint32_t GetControlHelpId(int controlId) const override;
};
