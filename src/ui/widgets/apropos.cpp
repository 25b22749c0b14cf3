#include "ui/widgets/apropos.h"

APropos::APropos(QWidget* parent) : PagePanneau(parent) {
    setObjectName("APropos");
}
