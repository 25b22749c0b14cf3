#include "app/widgets/desinstaller.h"

#include "app/trace.h"

void Desinstaller() {
    Tracer("uninstall not available yet");
}
