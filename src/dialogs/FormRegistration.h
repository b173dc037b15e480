#pragma once
// Putting the dialog classes of this layer into the application's dialog registry: the feature
// page factories (inspect/pages/PageRegistration.h) and the forms on one object of a unit.

#include "inspect/pages/PageRegistration.h"

namespace pageregistration {

// A configuration form on one object of a unit, (app, unit id, parent): modal.
template <class Form>
void RegisterForm(DialogServices& app) {
    app.Dialogs().RegisterModal(PageSpec<Form>(), [&app](const UnitPageArgs& args, const DialogRequest& request) {
        Form dialog(app, UnitIdOf(args), request.parent);
        return Answer(dialog.exec());
    });
}

}  // namespace pageregistration
