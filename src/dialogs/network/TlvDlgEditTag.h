#pragma once
// "Add/Edit Memory Map Tag" (template 5651): the address, value and description of one memory-map
// tag and its type (Float, 4-byte Int, 8-byte Int, String). OK checks the texts in a fixed order
// (memmaptags::CheckEntry); the first refusal is shown with an exclamation icon, its edit gets the
// focus and the editor stays open. An empty description becomes one blank. The editor can only
// be made wider.

#include <memory>

#include "app/DialogRegistry.h"
#include "app/TlvSelkinDialog.h"
#include "model/MemMapTagRows.h"

class TlvDataExchange;

struct EditTagArgs {
    memmaptags::Entry entry{};  // the texts to start from
    bool add = false;
    memmaptags::Entry* result = nullptr;  // the texts accepted on OK
};

class TlvDlgEditTag : public TlvSelkinDialog {
public:
    static const DialogSpec<EditTagArgs> kSpec;
    enum : int {
        kAddressId = 5652,
        kValueId = 5653,
        kDescriptionId = 5654,
        kFloatId = 5655,
        kInt32Id = 5656,
        kInt64Id = 5657,
        kStringId = 5658,
        kOkId = 1,
        kCancelId = 2,
    };

    TlvDlgEditTag(DialogServices& app, const memmaptags::Entry& entry, bool add, QWidget* parent = nullptr);
    ~TlvDlgEditTag() override;

    // The texts and type as accepted.
    const memmaptags::Entry& Result() const { return m_entry; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    memmaptags::Entry m_entry;
    std::unique_ptr<TlvDataExchange> m_exchange;
};
