#include "titling/widgets/pageannonce.h"

PageAnnonce::PageAnnonce(QWidget* parent) : PagePanneau(parent) {
    setObjectName("PageAnnonce");
}
