/*
 * Registered factories live in two ordered maps keyed by the configuration template id, one for
 * modal dialogs and one for modeless ones. Run and Open find a request's entry by its spec's
 * template id and hand the whole request to the stored wrapper, which checks the argument struct's
 * type before it calls the factory. An unknown id asserts in debug builds and otherwise yields
 * Cancel or null.
 */
#include "app/DialogRegistry.h"

bool DialogRegistry::HasFactory(int templateId) const {
    return m_modal.count(templateId) != 0 || m_modeless.count(templateId) != 0;
}

bool DialogRegistry::TakesType(int templateId, std::type_index args) const {
    const auto modal = m_modal.find(templateId);
    const auto modeless = m_modeless.find(templateId);
    // An id registered in neither map takes nothing.
    if (modal == m_modal.end() && modeless == m_modeless.end()) return false;
    // Every map holding the id must record the same argument type, so a modal and a modeless
    // registration under one id with different structs answers false.
    return (modal == m_modal.end() || modal->second.args == args) &&
           (modeless == m_modeless.end() || modeless->second.args == args);
}

// std::map iterates its keys in ascending order, which gives the sorted list without a separate
// sort.
std::vector<int> DialogRegistry::ModalTemplateIds() const {
    std::vector<int> ids;
    for (const auto& entry : m_modal) ids.push_back(entry.first);
    return ids;
}

std::vector<int> DialogRegistry::ModelessTemplateIds() const {
    std::vector<int> ids;
    for (const auto& entry : m_modeless) ids.push_back(entry.first);
    return ids;
}

// When both maps hold the id, the modal entry's blank arguments win. The spec is never set here,
// so Run or Open on this request returns Cancel or null until the caller fills it in.
DialogRequest DialogRegistry::BlankRequest(int templateId, QWidget* parent) const {
    DialogRequest request;
    request.parent = parent;
    if (const auto it = m_modal.find(templateId); it != m_modal.end())
        request.arguments = it->second.blank();
    else if (const auto other = m_modeless.find(templateId); other != m_modeless.end())
        request.arguments = other->second.blank();
    return request;
}

int DialogRegistry::Run(const DialogRequest& request) {
    if (!request.spec) return kCancel;
    if (const auto it = m_modal.find(request.spec->templateId); it != m_modal.end()) return it->second.factory(request);
    Q_ASSERT_X(false, "DialogRegistry::RunModal", request.spec->caption);  // every dialog registers a factory
    return kCancel;
}

QWidget* DialogRegistry::Open(const DialogRequest& request) {
    if (!request.spec) return nullptr;
    if (const auto it = m_modeless.find(request.spec->templateId); it != m_modeless.end())
        return it->second.factory(request);
    Q_ASSERT_X(false, "DialogRegistry::OpenModeless", request.spec->caption);  // every dialog registers a factory
    return nullptr;
}
