#pragma once
// Every dialog or pane a command opens is created through this registry. A request names the
// dialog by its DialogDefinition and carries the dialog's arguments; a modal request returns the
// dialog's result, a modeless one its window. Each dialog registers its factory here; asking for
// a dialog that has none is a programming error (an assertion in debug builds; otherwise
// nothing opens and the request answers Cancel). Tests put a recorder in the registry's place to
// see which dialog would open with which arguments.

#include <QPointer>
#include <QWidget>
#include <any>
#include <functional>
#include <map>
#include <vector>

#include "app/DialogDefinition.h"

struct DialogRequest {
    const DialogDefinition* spec = nullptr;
    QWidget* parent = nullptr;
    DialogMode mode = DialogMode::Configuration;
    std::vector<std::any> args;  // the dialog's own arguments, in its constructor's order

    // Argument i as T; fallback when missing or of another type.
    template <typename T>
    T Arg(std::size_t i, T fallback = T()) const {
        if (i >= args.size()) return fallback;
        const T* value = std::any_cast<T>(&args[i]);
        return value ? *value : fallback;
    }
};

class DialogRegistry {
public:
    static constexpr int kOk = 1;
    static constexpr int kCancel = 2;

    using ModalFactory = std::function<int(const DialogRequest&)>;
    using ModelessFactory = std::function<QWidget*(const DialogRequest&)>;

    virtual ~DialogRegistry() = default;

    // Keyed by the dialog's configuration template id; a later registration replaces an earlier.
    void RegisterModal(int templateId, ModalFactory factory);
    void RegisterModeless(int templateId, ModelessFactory factory);
    bool HasFactory(int templateId) const;
    // The template ids that have a modal, or a modeless, factory, in ascending order.
    std::vector<int> ModalTemplateIds() const;
    std::vector<int> ModelessTemplateIds() const;

    // Runs the dialog modally and returns its result.
    virtual int RunModal(const DialogRequest& request);
    // Creates and shows the modeless dialog or pane.
    virtual QWidget* OpenModeless(const DialogRequest& request);

private:
    std::map<int, ModalFactory> m_modal;
    std::map<int, ModelessFactory> m_modeless;
};
