// The main form's side of the terminal: sending terminal commands.
#include "shell/main_form.h"

#include "link/xml_form.h"
#include "terminal/request.h"

bool TFMain::SendTerminalRequest(const TRequest& request) {
    if (!FXML || !SessionOpen) return false;
    FXML->BeginRequest("<req");
    for (const TAttribute& a : request.Attributes) FXML->AddTextAttribute(a.Name.toLatin1(), a.Value);
    FXML->EndRequest("/>");
    return FXML->SendRequest();
}
