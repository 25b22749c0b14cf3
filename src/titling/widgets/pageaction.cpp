#include "titling/widgets/page_action.h"

PageAction::PageAction(QWidget* parent) : PagePanneau(parent) {
    setObjectName("PageAction");
}
