/*
 * Creates the Titrage page with no controls and gives it its object name.
 */
#include "titling/widgets/page_titrage.h"

PageTitrage::PageTitrage(QWidget* parent) : PagePanneau(parent) {
    setObjectName("PageTitrage");
}
