#include "ui/GameUiTypes.h"

#include "platform/engine/TypeRegistry.h"
#include "ui/AlertDialog.h"

namespace lumeko {

void RegisterGameUiTypes() {
    auto& r = TypeRegistry::Global();
    r.Add<AlertDialog>("AlertDialog")
        .Field("animator", &AlertDialog::animator)
        .Field("text", &AlertDialog::text)
        .Method("CloseDialog", &AlertDialog::CloseDialog)
        .Method("DialogEnded", &AlertDialog::DialogEnded);
}

}  // namespace lumeko
