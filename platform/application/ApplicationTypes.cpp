/*
 * Forwards a component's methods to the static Application calls and registers them by name, so a
 * binding in content runs the same checks as a call from game code.
 */
#include "platform/application/ApplicationTypes.h"

#include "platform/application/Application.h"
#include "platform/engine/TypeRegistry.h"

namespace lumeko {

void ApplicationCommands::Quit() { Application::Quit(); }
void ApplicationCommands::OpenURL(std::string url) { Application::OpenURL(url); }
// A binding supplies just the text, so the title stays empty.
void ApplicationCommands::Share(std::string text) { Application::Share({}, text); }
void ApplicationCommands::MoveTaskToBack() { Application::MoveTaskToBack(); }

void RegisterApplicationTypes() {
    TypeRegistry::Global()
        .Add<ApplicationCommands>("ApplicationCommands")
        .Method("Quit", &ApplicationCommands::Quit)
        .Method("OpenURL", &ApplicationCommands::OpenURL)
        .Method("Share", &ApplicationCommands::Share)
        .Method("MoveTaskToBack", &ApplicationCommands::MoveTaskToBack);
}

}  // namespace lumeko
