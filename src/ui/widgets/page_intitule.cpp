/*
 * Gives the bare page its object name and adds no controls.
 */
#include "ui/widgets/page_intitule.h"

PageIntitule::PageIntitule(QWidget* parent) : PagePanneau(parent) {
    setObjectName("PageIntitule");
}
