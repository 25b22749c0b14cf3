/*
 * Only traces the request, removes nothing and returns at once.
 */
#include "app/widgets/desinstaller.h"

#include "core/trace.h"

void Desinstaller() {
    Tracer("uninstall not available yet");
}
