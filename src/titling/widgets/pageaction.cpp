#include "titling/widgets/pageaction.h"

PageAction::PageAction(QWidget* parent) : PagePanneau(parent) {
    setObjectName("PageAction");
}
