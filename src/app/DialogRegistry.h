#pragma once
// Every dialog or pane a command opens is created through this registry. A request names the
// dialog by its definition and carries the dialog's arguments as one struct; a modal request
// returns the dialog's result, a modeless one its window. Each dialog registers its factory here;
// asking for a dialog that has none, or with arguments of another struct than its factory takes,
// is a programming error (an assertion in debug builds; otherwise nothing opens and the request
// answers Cancel). Tests put a recorder in the registry's place to see which dialog would open
// with which arguments.
//
// The argument struct is part of a dialog's definition: a DialogSpec<Args> constant names the
// dialog and the struct its requests carry, so a caller or a factory that names the dialog with
// another struct does not compile.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "app/DialogDefinition.h"

// A dialog whose requests carry Args. Written like a DialogDefinition:
//   inline constexpr DialogSpec<EditPidLoopArgs> kEditPidLoopDialog{904, 0, "Edit PID Loop", ...};
template <typename Args>
struct DialogSpec : DialogDefinition {};

// The arguments of a dialog that takes none.
struct NoDialogArgs {};

// The held argument struct of a request, whatever its type.
class DialogArguments {
public:
    virtual ~DialogArguments() = default;
};

template <typename Args>
class HeldDialogArguments final : public DialogArguments {
public:
    explicit HeldDialogArguments(Args args) : value(std::move(args)) {}
    Args value;
};

struct DialogRequest {
    const DialogDefinition* spec = nullptr;
    QWidget* parent = nullptr;
    DialogMode mode = DialogMode::Configuration;
    std::shared_ptr<const DialogArguments> arguments;  // the dialog's argument struct

    // The argument struct when the request carries one of type Args; null otherwise.
    template <typename Args>
    const Args* ArgumentsAs() const {
        const auto* held = dynamic_cast<const HeldDialogArguments<Args>*>(arguments.get());
        return held ? &held->value : nullptr;
    }
};

template <typename Args>
DialogRequest MakeDialogRequest(const DialogDefinition& spec, Args args, QWidget* parent = nullptr,
                                DialogMode mode = DialogMode::Configuration) {
    DialogRequest request;
    request.spec = &spec;
    request.parent = parent;
    request.mode = mode;
    request.arguments = std::make_shared<HeldDialogArguments<Args>>(std::move(args));
    return request;
}

// A factory of a dialog taking Args: called as factory(args, request) or factory(args).
template <typename Factory, typename Args, typename Result>
concept DialogFactoryOf = std::is_invocable_r_v<Result, const Factory&, const Args&, const DialogRequest&> ||
                          std::is_invocable_r_v<Result, const Factory&, const Args&>;

class DialogRegistry {
public:
    static constexpr int kOk = 1;
    static constexpr int kCancel = 2;

    virtual ~DialogRegistry() = default;

    // A factory is called as factory(args, request) or factory(args); a later registration under
    // the same template id replaces an earlier.
    template <typename Args, typename Factory>
        requires DialogFactoryOf<Factory, Args, int>
    void RegisterModal(const DialogSpec<Args>& spec, Factory factory) {
        m_modal[spec.templateId] = Entry<int>{[factory = std::move(factory)](const DialogRequest& request) -> int {
                                                  const Args* args = request.ArgumentsAs<Args>();
                                                  return args ? Call(factory, *args, request) : Mismatch(request, kCancel);
                                              },
                                              typeid(Args), Blank<Args>()};
    }
    template <typename Args, typename Factory>
        requires DialogFactoryOf<Factory, Args, QWidget*>
    void RegisterModeless(const DialogSpec<Args>& spec, Factory factory) {
        m_modeless[spec.templateId] =
            Entry<QWidget*>{[factory = std::move(factory)](const DialogRequest& request) -> QWidget* {
                                const Args* args = request.ArgumentsAs<Args>();
                                return args ? Call(factory, *args, request) : Mismatch<QWidget*>(request, nullptr);
                            },
                            typeid(Args), Blank<Args>()};
    }

    // Runs the dialog modally and returns its result.
    template <typename Args>
    int RunModal(const DialogSpec<Args>& spec, std::type_identity_t<Args> args, QWidget* parent = nullptr,
                 DialogMode mode = DialogMode::Configuration) {
        return Run(MakeDialogRequest<Args>(spec, std::move(args), parent, mode));
    }
    // Creates and shows the modeless dialog or pane.
    template <typename Args>
    QWidget* OpenModeless(const DialogSpec<Args>& spec, std::type_identity_t<Args> args, QWidget* parent = nullptr,
                          DialogMode mode = DialogMode::Configuration) {
        return Open(MakeDialogRequest<Args>(spec, std::move(args), parent, mode));
    }

    // Registrations are keyed by the dialog's configuration template id.
    bool HasFactory(int templateId) const;
    // Whether the dialog's factory (modal or modeless) takes the arguments of that spec.
    template <typename Args>
    bool Takes(const DialogSpec<Args>& spec) const {
        return TakesType(spec.templateId, typeid(Args));
    }
    // The template ids that have a modal, or a modeless, factory, in ascending order.
    std::vector<int> ModalTemplateIds() const;
    std::vector<int> ModelessTemplateIds() const;
    // A request for that dialog with its argument struct as the struct itself starts it (for
    // tests that open every dialog); one without arguments when the dialog has no factory.
    DialogRequest BlankRequest(int templateId, QWidget* parent = nullptr) const;

    // Runs the request's dialog modally and returns its result.
    virtual int Run(const DialogRequest& request);
    // Creates and shows the request's modeless dialog or pane.
    virtual QWidget* Open(const DialogRequest& request);

private:
    using BlankArguments = std::function<std::shared_ptr<const DialogArguments>()>;
    template <typename Result>
    struct Entry {
        std::function<Result(const DialogRequest&)> factory;
        std::type_index args = typeid(void);
        BlankArguments blank;
    };

    template <typename Args>
    static BlankArguments Blank() {
        return [] { return std::make_shared<HeldDialogArguments<Args>>(Args{}); };
    }
    template <typename Factory, typename Args>
    static auto Call(const Factory& factory, const Args& args, const DialogRequest& request) {
        if constexpr (std::is_invocable_v<const Factory&, const Args&, const DialogRequest&>)
            return factory(args, request);
        else
            return factory(args);
    }
    template <typename Result>
    static Result Mismatch(const DialogRequest& request, Result result) {
        // every caller names the dialog by its DialogSpec, whose struct the factory takes
        Q_ASSERT_X(false, "DialogRegistry", request.spec ? request.spec->caption : "no dialog");
        (void)request;
        return result;
    }
    bool TakesType(int templateId, std::type_index args) const;

    std::map<int, Entry<int>> m_modal;
    std::map<int, Entry<QWidget*>> m_modeless;
};
